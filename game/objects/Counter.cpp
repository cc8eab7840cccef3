#include "game/objects/Counter.h"

#include "game/objects/FloorClip.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
// The touch area covers the picture, which stands on the floor line at the counter's point.
constexpr float kWidth = 120;
constexpr float kHeight = 80;
constexpr float kLeft = 40;
}  // namespace

Counter::Counter(ShopDay& day, int item, const std::string& texture, int dx, int dy)
    : FloorObject(day, dx, dy), _item(item) {
    _picture = addClip(texture, engine::MovieClip::DEFAULT_FPS);
    buildMarker(0, -90);
    buildTouchArea("Counter", kWidth, kHeight, kWidth / 2 - kLeft, 2 - kHeight / 2);
}

void Counter::init() {
    showAtItemLevel(*_picture, _item);
    setChk(CHK_NONE);
}

bool Counter::act(Lumi& /*lumi*/) {
    _day.calcCounter();
    return false;
}

}  // namespace petalia
