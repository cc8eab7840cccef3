#include "game/objects/Trash.h"

#include "game/objects/FloorClip.h"
#include "game/objects/Lumi.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
// The touch area covers the can, which stands on the floor line at its point.
constexpr float kWidth = 48;
constexpr float kHeight = 66;
}  // namespace

Trash::Trash(ShopDay& day, int item, const std::string& texture, int dx, int dy)
    : FloorObject(day, dx, dy), _item(item) {
    _picture = addClip(texture, engine::MovieClip::DEFAULT_FPS);
    buildMarker(0, -76);
    buildTouchArea("Trash", kWidth, kHeight, 0, 2 - kHeight / 2);
}

void Trash::init() {
    showAtItemLevel(*_picture, _item);
    setChk(CHK_NONE);
}

bool Trash::act(Lumi& lumi) {
    lumi.returnHandAll();
    return false;
}

}  // namespace petalia
