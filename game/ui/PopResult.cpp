#include "game/ui/PopResult.h"

#include <memory>
#include <utility>

#include "engine/anim/Ease.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "game/manager/SoundIds.h"
#include "game/Assets.h"
#include "game/app/Runtime.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/hud/NumObj.h"

namespace petalia {

namespace {

// Positions from the popup's top-left corner; the popup turns about its middle.
constexpr float kTitleY = 58;
constexpr float kMissX = 40, kMissY = 130;
// The bottom strip is the banner's while the result shows, so everything stands above it.
constexpr float kBoardX = 500, kBoardY = 240;
// The day's gold and experience end at one right edge, whatever their number of places.
constexpr float kNumberRight = 600, kGoldY = 174, kExpY = 234;
constexpr float kGoldBonusX = 388, kExpBonusX = 608, kBonusY = 289;
constexpr float kBonusScale = 0.8F;
constexpr float kBackX = 708, kBackY = 358;

constexpr double kDropSeconds = 1;
constexpr double kCountDelay = 1.3;
constexpr double kCountSeconds = 0.5;
constexpr double kBannerDelay = 2;
constexpr double kBannerSlide = 0.5;
constexpr double kBannerStay = 2;
constexpr double kSecondChime = 0.8;
constexpr double kBackAfterBanner = 1;
constexpr double kRiseSeconds = 0.7;
constexpr double kShopDelay = 1;
constexpr float kBannerInX = 400, kBannerY = -10, kBannerOutX = -800;
constexpr float kBannerWide = 1.2F, kBannerFlat = 0.8F;

void playEffect(int id) {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playSound(id);
}

void playCommon(int id) {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playCSound(id);
}

// The trash's experience bonus at its current level.
int trashBonus() {
    if (!ItemMgr::hasInstance()) return 0;
    const ItemMgr& items = ItemMgr::getInstance();
    return ItemData::valueAt(items.getItemEff(ItemMgr::TRASH).etc, items.getItem(ItemMgr::TRASH));
}

}  // namespace

PopResult::PopResult(PopResultActions actions) : _actions(std::move(actions)) {
    setVisible(false);
    setPosition(CENTRE_X, ABOVE_Y);
    engine::TextureAtlas& atlas = Assets::getPopup();
    auto content = std::make_unique<engine::Sprite>();
    content->setPosition(-CENTRE_X, -CENTRE_Y);
    const auto image = [&](const char* name, float x, float y) {
        engine::Image* picture = content->addChild(std::make_unique<engine::Image>(Assets::picture(atlas, name)));
        picture->setPosition(x, y);
        picture->setTouchable(false);
    };
    image("panImg0000", 0, 0);
    image("resultTxt0000", CENTRE_X, kTitleY);
    auto miss = std::make_unique<engine::MovieClip>(Assets::frames(atlas, "RetMis"));
    miss->stop();
    miss->setCurrentFrame(0);
    miss->setPosition(kMissX, kMissY);
    miss->setTouchable(false);
    content->addChild(std::move(miss));
    image("resultImage0000", kBoardX, kBoardY);
    const auto number = [&](int places, const char* shape, float x, float y, float scale) {
        NumObj* shown = content->addChild(std::make_unique<NumObj>(places, false, shape, 1));
        shown->setPosition(x, y);
        shown->setScale(scale);
        return shown;
    };
    const auto rightAligned = [&](int places, float y) {
        NumObj* shown = number(places, "numResult", 0, y, 1);
        shown->setX(kNumberRight - static_cast<float>(places) * shown->digitWidth());
        return shown;
    };
    _goldNum = rightAligned(5, kGoldY);
    _expNum = rightAligned(3, kExpY);
    _goldBonusNum = number(3, "numScore", kGoldBonusX, kBonusY, kBonusScale);
    _expBonusNum = number(3, "numScore", kExpBonusX, kBonusY, kBonusScale);
    auto back = std::make_unique<engine::Button>(Assets::picture(atlas, "backBtn0000"), "", Assets::picture(atlas, "backBtn0001"));
    back->setName("resultBackBtn");
    back->setPosition(kBackX, kBackY);
    _backBtn = content->addChild(std::move(back));
    _backBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        if (_backActive) leave();
    });
    addChild(std::move(content));

    auto banner = std::make_unique<engine::Image>(Assets::picture(atlas, "levelup0000"));
    banner->setVisible(false);
    banner->setTouchable(false);
    _levelUp = addChild(std::move(banner));
}

PopResult::~PopResult() { cancelPending(); }

const engine::DisplayObject& PopResult::levelUpBanner() const { return *_levelUp; }

int PopResult::level() const { return _actions.getLevel ? _actions.getLevel() : 0; }

void PopResult::later(std::function<void()> call, double seconds) {
    _pending.push_back(runtime().juggler().delayedCall(std::move(call), seconds, lifeWatch()));
}

void PopResult::cancelPending() {
    if (!hasRuntime()) return;
    for (const auto id : _pending) runtime().juggler().removeByID(id);
    _pending.clear();
}

void PopResult::init() {
    engine::Juggler& juggler = runtime().juggler();
    cancelPending();
    juggler.removeTweens(this);
    _backActive = false;
    _levelUp->setVisible(false);
    setVisible(true);
    setY(ABOVE_Y);
    juggler.tween(this, kDropSeconds, {{"y", CENTRE_Y}}, engine::TweenOptions().withEase(&engine::Ease::bounceOut));

    const auto dayExp = [this] { return _actions.getDayExp ? _actions.getDayExp() : 0; };
    const auto dayGold = [this] { return _actions.getDayGold ? _actions.getDayGold() : 0; };
    _expNum->setNum(dayExp());
    const int bonusExp = trashBonus();
    if (_actions.incDayExp) _actions.incDayExp(bonusExp);
    const bool levelUp = _actions.incExp && _actions.incExp(dayExp());
    _expBonusNum->setNum(bonusExp);
    _expNum->setNum(dayExp());

    const int gold = dayGold();
    _goldNum->setNum(gold);
    // The level reached today sets the gold bonus, in percent.
    const int bonusGold = static_cast<int>(static_cast<long long>(gold) * level() / 100);
    if (_actions.incGold) _actions.incGold(bonusGold);
    _goldBonusNum->setNum(0);
    later([this] { upBonus(); }, kCountDelay);
    playEffect(sfx::REWARD);
    if (_actions.setDayGoldBack) _actions.setDayGoldBack(dayGold());

    if (levelUp) {
        later([this] { showLevelUp(); }, kBannerDelay);
    } else {
        _backActive = true;
    }
    if (_actions.save) _actions.save(dayGold());
    if (_actions.showHouseAd) _actions.showHouseAd();
}

void PopResult::upBonus() {
    engine::Juggler& juggler = runtime().juggler();
    const int shown = _goldNum->num();
    const int bonus = static_cast<int>(static_cast<long long>(shown) * level() / 100);
    juggler.tween(_goldBonusNum, kCountSeconds, {{"num", static_cast<float>(level())}});
    juggler.tween(_goldNum, kCountSeconds, {{"num", static_cast<float>(shown + bonus)}});
    playEffect(sfx::LEVEL_BONUS);
}

void PopResult::showLevelUp() {
    engine::Juggler& juggler = runtime().juggler();
    _levelUp->setVisible(true);
    _levelUp->setPosition(kBannerInX, kBannerY);
    _levelUp->setScaleX(kBannerWide);
    _levelUp->setScaleY(kBannerFlat);
    juggler.tween(_levelUp, kBannerSlide, {{"x", 0}, {"scaleX", 1}, {"scaleY", 1}},
                  engine::TweenOptions().withEase(&engine::Ease::backOut));
    playCommon(SoundMgr::C_LEVELUP0);
    later([] { playCommon(SoundMgr::C_LEVELUP1); }, kSecondChime);
    later([this] {
        runtime().juggler().tween(_levelUp, kBannerSlide, {{"x", kBannerOutX}, {"scaleX", kBannerWide}, {"scaleY", kBannerFlat}},
                                  engine::TweenOptions().withEase(&engine::Ease::backIn).withOnComplete([this] {
                                      _levelUp->setVisible(false);
                                  }));
        later([this] { _backActive = true; }, kBackAfterBanner);
    }, kBannerStay);
}

void PopResult::leave() {
    _backActive = false;
    if (_actions.updateGame) _actions.updateGame();
    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(this);
    juggler.tween(this, kRiseSeconds, {{"y", ABOVE_Y}}, engine::TweenOptions().withEase(&engine::Ease::backIn));
    juggler.delayedCall([this] {
        if (_actions.startShop) _actions.startShop();
        destroy();
    }, kShopDelay, lifeWatch());
    if (_actions.showFullBanner) _actions.showFullBanner();
}

void PopResult::destroy() {
    cancelPending();
    _backActive = false;
    setVisible(false);
    if (_actions.hideHouseAd) _actions.hideHouseAd();
}

}  // namespace petalia
