#include "game/objects/PopOrder.h"

#include "engine/anim/Juggler.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"

namespace petalia {

namespace {
constexpr float kIconAbove = 33;

int iconFrame(int request) {
    switch (request) {
        case ItemMgr::WATERING: return 0;
        case ItemMgr::TONIC: return 1;
        case ItemMgr::SPRAYER: return 2;
        case ItemMgr::PESTICIDE: return 3;
        case ItemMgr::STABLE: return 4;
        default: return 0;
    }
}
}  // namespace

PopOrder::PopOrder(engine::Juggler& juggler, const FloorArt& art) : _juggler(juggler) {
    setTouchable(false);
    _bg = addChild(std::make_unique<FloorClip>(juggler, art.frames("plantPop"), engine::MovieClip::DEFAULT_FPS));
    _icon = addChild(std::make_unique<FloorClip>(juggler, art.frames("cusPopIn"), engine::MovieClip::DEFAULT_FPS));
    _icon->setY(-kIconAbove);
    init();
}

void PopOrder::init() {
    _juggler.removeTweens(this);
    setBg(0);
    setObj(ItemMgr::WATERING);
    setScale(SCALE);
    setVisible(false);
}

void PopOrder::setBg(int stage) {
    _stage = stage;
    _bg->standOn(stage);
}

void PopOrder::setObj(int request) { _icon->standOn(iconFrame(request)); }

void PopOrder::open() {
    _juggler.removeTweens(this);
    setScale(0.3f * SCALE);
    setVisible(true);
    _juggler.tween(this, 0.3, {{"scale", SCALE}}, engine::TweenOptions().withEase(&engine::Ease::backOut));
}

void PopOrder::show() {
    _juggler.removeTweens(this);
    setScale(SCALE);
    setVisible(true);
}

}  // namespace petalia
