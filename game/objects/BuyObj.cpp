#include "game/objects/BuyObj.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/FloorArt.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {

constexpr double kAppearSeconds = 0.3;
constexpr float kAppearScale = 0.5F;
// A place's arrow is drawn small and see-through, so the 32 of the plant view still let the
// plants under them show; its touch area keeps its full size.
constexpr float kArrowScale = 0.6F;
constexpr float kArrowAlpha = 0.75F;
// Three steps of 0.05 reach 0.15 only up to rounding.
constexpr float kRockSlack = 1e-4F;

void addTouchArea(engine::Sprite& marker, const std::string& name, float width, float height, float centreY) {
    auto area = std::make_unique<engine::Quad>(width, height);
    area->setAlpha(0.0F);
    area->setPosition(-width / 2, centreY - height / 2);
    area->setName(name);
    marker.addChild(std::move(area));
}

std::unique_ptr<engine::MovieClip> stillClip(const FloorArt& art, const char* prefix) {
    auto clip = std::make_unique<engine::MovieClip>(art.frames(prefix));
    clip->stop();
    clip->setTouchable(false);
    return clip;
}

// Grows from half size and fades in, with a slight overshoot.
void appear(engine::Juggler& juggler, engine::Sprite& marker) {
    juggler.removeTweens(&marker);
    marker.setScale(kAppearScale);
    marker.setAlpha(0);
    marker.setVisible(true);
    juggler.tween(&marker, kAppearSeconds, {{"scale", 1.0F}, {"alpha", 1.0F}},
                  engine::TweenOptions().withEase(&engine::Ease::backOut));
}

}  // namespace

BuyObj::BuyObj(ShopDay& day, int type) : _day(day), _type(type) {
    setVisible(false);
    _clip = addChild(stillClip(day.art(), "buy_mc"));
    addTouchArea(*this, "buyObj" + std::to_string(type), AREA_WIDTH, AREA_HEIGHT, 0);
}

BuyObj::~BuyObj() = default;

float BuyObj::rocking() const { return _clip->rotation(); }

void BuyObj::init() {
    update();
    _direction = 0;
    _clip->setRotation(0);
    appear(_day.juggler(), *this);
    if (!_frameListener.active()) _frameListener = listen(engine::Event::ENTER_FRAME, [this](engine::Event&) { rock(); });
}

void BuyObj::update() {
    _frame = ItemMgr::getInstance().getItem(_type) > 0 ? 1 : 0;
    if (_frame < _clip->totalFrames()) _clip->setCurrentFrame(_frame);
}

void BuyObj::rock() {
    if (_direction == 0) {
        _clip->setRotation(_clip->rotation() + ROCK_STEP);
        if (_clip->rotation() >= ROCK_LIMIT - kRockSlack) _direction = 1;
    } else {
        _clip->setRotation(_clip->rotation() - ROCK_STEP);
        if (_clip->rotation() <= -ROCK_LIMIT + kRockSlack) _direction = 0;
    }
}

void BuyObj::destroy() {
    if (!visible()) return;
    _day.juggler().removeTweens(this);
    setVisible(false);
    _frameListener.reset();
}

PlantBuyObj::PlantBuyObj(ShopDay& day, int pos) : _day(day), _pos(pos) {
    setVisible(false);
    _arrow = addChild(stillClip(day.art(), "arrow"));
    _arrow->setScale(kArrowScale);
    _arrow->setAlpha(kArrowAlpha);
    addTouchArea(*this, "plantBuyObj" + std::to_string(pos), AREA_WIDTH, AREA_HEIGHT, AREA_DROP);
}

PlantBuyObj::~PlantBuyObj() = default;

float PlantBuyObj::bob() const { return _arrow->y(); }

void PlantBuyObj::init() {
    appear(_day.juggler(), *this);
    if (!_frameListener.active()) _frameListener = listen(engine::Event::ENTER_FRAME, [this](engine::Event&) { step(); });
}

void PlantBuyObj::step() {
    _phase += BOB_STEP;
    _arrow->setY(std::sin(_phase));
}

void PlantBuyObj::destroy() {
    if (!visible()) return;
    _day.juggler().removeTweens(this);
    setVisible(false);
    _frameListener.reset();
}

}  // namespace petalia
