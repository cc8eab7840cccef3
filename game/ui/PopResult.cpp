#include "game/ui/PopResult.h"

#include <memory>
#include <utility>

#include "engine/anim/Ease.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/app/Runtime.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/SoundIds.h"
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
// The day's numbers stand in the middle of their fields (rows centred at y 180 and 240).
constexpr float kNumberRight = 600, kGoldY = 164, kExpY = 224;
// The bonus row (centred at y 300): "+13%" beside the coin and "+3" beside the star, the
// digits closing up to the plus sign whatever their count.
constexpr float kGoldPlusX = 334, kExpPlusX = 554, kBonusMiddleY = 300;
constexpr float kSignWidth = 15, kSignHeight = 30, kSignSize = 24;
constexpr float kBonusScale = 1.0F;
constexpr int kBonusPlaces = 3;
constexpr engine::Color kBonusColour = 0xD0587A;
constexpr float kBackX = 708, kBackY = 336;  // above the banner band at the bottom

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
// The level-up banner lies over the title, clear of the totals.
constexpr float kBannerInX = 400, kBannerY = -160, kBannerOutX = -800;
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
    const auto sign = [&](const char* text, float x) {
        engine::TextField* field = content->addChild(
            std::make_unique<engine::TextField>(kSignWidth + 8, kSignHeight, text, "Nanum", kSignSize, kBonusColour, true));
        field->setHAlign(engine::HAlign::LEFT);
        field->setPosition(x, kBonusMiddleY - kSignHeight / 2);
        field->setTouchable(false);
        return field;
    };
    sign("+", kGoldPlusX);
    sign("+", kExpPlusX);
    _goldPercent = sign("%", 0);
    _goldBonusNum = number(kBonusPlaces, "numScore", 0, 0, kBonusScale);
    _expBonusNum = number(kBonusPlaces, "numScore", 0, 0, kBonusScale);
    layOutBonuses();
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
    layOutBonuses();

    const int gold = dayGold();
    _goldNum->setNum(gold);
    // The level reached today sets the gold bonus, in percent.
    const int bonusGold = static_cast<int>(static_cast<long long>(gold) * level() / 100);
    if (_actions.incGold) _actions.incGold(bonusGold);
    _goldBonusNum->setNum(0);
    layOutBonuses();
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
    juggler.tween(_goldBonusNum, kCountSeconds, {{"num", static_cast<float>(level())}},
                  engine::TweenOptions().withOnUpdate([this] { layOutBonuses(); }));
    juggler.tween(_goldNum, kCountSeconds, {{"num", static_cast<float>(shown + bonus)}});
    playEffect(sfx::LEVEL_BONUS);
}

// A number shows no leading zeros, so its digits are moved left by its hidden places to sit
// right after the plus sign, and the percent sign follows the last digit.
void PopResult::layOutBonuses() {
    const auto afterPlus = [](NumObj& number, float plusX) {
        const float hidden = static_cast<float>(kBonusPlaces - number.visiblePlaces());
        const float width = number.digitWidth() * kBonusScale;
        number.setPosition(plusX + kSignWidth - hidden * width, kBonusMiddleY - number.height() / 2);
        return plusX + kSignWidth + static_cast<float>(number.visiblePlaces()) * width;
    };
    const float goldEnd = afterPlus(*_goldBonusNum, kGoldPlusX);
    afterPlus(*_expBonusNum, kExpPlusX);
    _goldPercent->setX(goldEnd + 1);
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
