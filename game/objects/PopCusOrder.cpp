#include "game/objects/PopCusOrder.h"

#include "engine/anim/Juggler.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"
#include "game/objects/PlantObj.h"

namespace petalia {

namespace {
constexpr float kWindowScale = 0.8f;
constexpr float kGoodsDrop = 50;
constexpr float kPotGoodsDrop = 70;
constexpr float kWreathGoodsDrop = 75;
}  // namespace

PopCusOrder::PopCusOrder(engine::Juggler& juggler, const FloorArt& art) : _juggler(juggler) {
    setTouchable(false);
    _bg = addChild(std::make_unique<FloorClip>(juggler, art.frames("cusPop"), engine::MovieClip::DEFAULT_FPS));
    // The window shows the goods only inside the bubble's own outline, a little smaller.
    auto window = std::make_unique<engine::Sprite>();
    window->setTouchable(false);
    if (const auto shape = art.picture("cusPop0000")) {
        window->setMask(shape);
        const float width = shape->width();
        const float height = shape->height();
        const auto pivot = shape->pivot().value_or(engine::Point{width / 2, height});
        window->setPosition(-pivot.x * kWindowScale, -pivot.y * kWindowScale);
        window->setScale(kWindowScale);
    }
    _window = addChild(std::move(window));
    _goods = _window->addChild(std::make_unique<PlantObj>(art));
    init();
}

void PopCusOrder::setShownScale(float scale) {
    _shownScale = scale;
    setScale(scale);
}

void PopCusOrder::init() {
    _juggler.removeTweens(this);
    setBg(0);
    setScale(_shownScale);
    setVisible(false);
}

void PopCusOrder::setBg(int stage) {
    _stage = stage;
    _bg->standOn(stage);
}

void PopCusOrder::setObj(const Order& order) {
    _goods->setObj(order);
    _goods->setVisible(true);
    float drop = kGoodsDrop;
    if (order.type == Order::PLANT && order.plant != nullptr) {
        if (order.plant->cate() == "G") drop = kPotGoodsDrop;
        if (order.plant->cate() == "H") drop = kWreathGoodsDrop;
    }
    if (const auto shape = _bg->texture()) {
        _goods->setPosition(shape->width() / 2, drop);  // the goods stand in the bubble's middle
    } else {
        _goods->setPosition(0, drop);
    }
}

void PopCusOrder::open() {
    _juggler.removeTweens(this);
    setScale(0.3f * _shownScale);
    setVisible(true);
    _juggler.tween(this, 0.3, {{"scale", _shownScale}}, engine::TweenOptions().withEase(&engine::Ease::backOut));
}

}  // namespace petalia
