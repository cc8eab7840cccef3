#include "game/ui/PopRandPlant.h"

#include <utility>

#include "catalogue/PlantShop.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/SoundIds.h"
#include "game/net/ConnectMgr.h"
#include "game/ui/PlantInfo.h"
#include "game/ui/PopupKit.h"

namespace petalia {
namespace {

// Popup-local points, its origin at the stage's centre (the board is 440 x 300).
constexpr float kCloseX = 172, kCloseY = -146;
constexpr float kPictureX = 90, kPictureY = -40, kMiddleX = 0;
constexpr float kButtonY = 58;
constexpr float kPriceY = 84, kPriceWidth = 150, kPriceHeight = 20, kPriceSize = 15;
constexpr float kLoadingY = 62;
constexpr float kCardX = -PlantInfo::WIDTH / 2, kCardY = -132;
constexpr float kDescY = 124, kDescWidth = 400, kDescHeight = 30, kDescSize = 15;
constexpr float kBurstX = 400, kBurstY = 200;
constexpr double kOpenSeconds = 0.3, kFadeSeconds = 0.3, kSlideSeconds = 1.0, kCardSeconds = 0.25;
constexpr float kCardStartScale = 0.4F;
constexpr float kPressedScale = 0.95F;
constexpr float kLoadingFps = 6;
constexpr engine::Color kTextColor = 0x5a3a2a;

struct Texts {
    const char* offered;
    const char* drawing;
    const char* done;
};
constexpr Texts kKorean{"식물은 랜덤으로 분양됩니다.", "식물을 분양 받는 중입니다.",
                        "새로운 식물을 분양 받았습니다."};
constexpr Texts kEnglish{"The random plant is given.", "The plant is being given.",
                         "The new plant was given."};

const Texts& texts() {
    return Main::isKorean() ? kKorean : kEnglish;
}

void fadeTo(engine::DisplayObject* object, float alpha) {
    if (engine::Juggler* tweens = popup::juggler()) {
        tweens->tween(object, kFadeSeconds, {{"alpha", alpha}});
    } else {
        object->setAlpha(alpha);
    }
}

}  // namespace

PopRandPlant::PopRandPlant(ShopActions actions) : _actions(std::move(actions)) {
    setName("PopRandPlant");
    setVisible(false);
    popup::veil(*this);
    popup::picture(*this, "popImage0000", 0, 0);
    popup::picture(*this, "commonImg0000", 0, 0);
    _normalImg = popup::picture(*this, "nRandImg0000", -kPictureX, kPictureY);
    _premiumImg = popup::picture(*this, "pRandImg0000", kPictureX, kPictureY);
    _normalBtn = popup::button(*this, "randNormalBtn", "nBtn0000", "", -kPictureX, kButtonY,
                               [this] { choose(false); });
    _premiumBtn =
        popup::button(*this, "randPremiumBtn", "pBtn0000", "", kPictureX, kButtonY, [this] { choose(true); });
    _normalBtn->setScaleWhenDown(kPressedScale);
    _premiumBtn->setScaleWhenDown(kPressedScale);
    _normalPrice = popup::text(*this, -kPictureX - kPriceWidth / 2, kPriceY, kPriceWidth, kPriceHeight,
                               kPriceSize, kTextColor);
    _premiumPrice = popup::text(*this, kPictureX - kPriceWidth / 2, kPriceY, kPriceWidth, kPriceHeight,
                                kPriceSize, kTextColor);
    _loading = popup::frames(*this, "loadingAni", kMiddleX, kLoadingY);
    _loading->setFps(kLoadingFps);
    _card = addChild(std::make_unique<PlantInfo>());
    _card->setTouchable(false);
    // It grows about its middle.
    _card->setPivotX(PlantInfo::WIDTH / 2);
    _card->setPivotY(PlantInfo::HEIGHT / 2);
    _card->setPosition(kCardX + PlantInfo::WIDTH / 2, kCardY + PlantInfo::HEIGHT / 2);
    popup::picture(*this, "descBg0000", 0, kDescY);
    _desc = popup::text(*this, -kDescWidth / 2, kDescY - kDescHeight / 2, kDescWidth, kDescHeight, kDescSize,
                        kTextColor);
    _closeBtn =
        popup::button(*this, "randCloseBtn", "xBtn0000", "xBtn0001", kCloseX, kCloseY, [this] { close(); });
}

PopRandPlant::~PopRandPlant() {
    if (engine::Juggler* tweens = popup::juggler()) tweens->remove(_loading);
}

void PopRandPlant::init(int tab) {
    const auto price = catalogue::adoptionPrice(tab);
    if (!price) return;
    _tab = tab;
    _goldPrice = static_cast<int>(price->gold);
    _rubyPrice = static_cast<int>(price->rubies);
    _normalPrice->setText(std::to_string(_goldPrice) + (Main::isKorean() ? " 골드" : " GOLD"));
    _premiumPrice->setText(std::to_string(_rubyPrice) + (Main::isKorean() ? " 루비" : " RUBY"));
    if (const auto* atlas = popup::atlas()) {
        const std::string language = Main::isKorean() ? "0000" : "0001";
        _normalBtn->setUpState(Assets::picture(*atlas, "nBtn" + language));
        _premiumBtn->setUpState(Assets::picture(*atlas, "pBtn" + language));
    }
    showOffer();
    popup::open(*this, popup::Grow::Both, kOpenSeconds);
    popup::playSound(sfx::POPUP_OPEN);
}

void PopRandPlant::showOffer() {
    _step = Step::Offered;
    for (engine::DisplayObject* shown : std::initializer_list<engine::DisplayObject*>{
             _normalBtn, _premiumBtn, _normalPrice, _premiumPrice, _normalImg, _premiumImg, _closeBtn}) {
        if (engine::Juggler* tweens = popup::juggler()) tweens->removeTweens(shown);
        shown->setVisible(true);
        shown->setAlpha(1);
    }
    _normalBtn->setTouchable(true);
    _premiumBtn->setTouchable(true);
    _closeBtn->setTouchable(true);
    _normalImg->setX(-kPictureX);
    _premiumImg->setX(kPictureX);
    _card->destroy();
    _loading->setVisible(false);
    _loading->stop();
    _desc->setText(texts().offered);
}

void PopRandPlant::choose(bool premium) {
    if (_step != Step::Offered || !visible()) return;
    const int have = premium ? (_actions.ruby ? _actions.ruby() : 0) : (_actions.gold ? _actions.gold() : 0);
    if (have < (premium ? _rubyPrice : _goldPrice)) {
        popup::playSound(sfx::REFUSED);
        if (_actions.showPopup) _actions.showPopup(premium ? "link_rubycharge" : "link_charge", {});
        return;
    }
    _premium = premium;
    _step = Step::Drawing;
    engine::Image* chosen = premium ? _premiumImg : _normalImg;
    engine::Image* other = premium ? _normalImg : _premiumImg;
    _normalBtn->setTouchable(false);
    _premiumBtn->setTouchable(false);
    _closeBtn->setTouchable(false);
    _loading->setVisible(true);
    _loading->play();
    _desc->setText(texts().drawing);
    popup::playSound(sfx::DRAW_START);
    engine::Juggler* tweens = popup::juggler();
    if (tweens == nullptr) {
        chosen->setX(kMiddleX);
        other->setAlpha(0);
        send();
        return;
    }
    tweens->add(_loading);
    tweens->tween(chosen, kSlideSeconds, {{"x", kMiddleX}});
    fadeTo(other, 0);
    for (engine::DisplayObject* faded : std::initializer_list<engine::DisplayObject*>{
             _normalBtn, _premiumBtn, _normalPrice, _premiumPrice, _closeBtn}) {
        fadeTo(faded, 0);
    }
    tweens->delayedCall([this] { send(); }, DRAW_SECONDS, lifeWatch());
}

void PopRandPlant::send() {
    if (_step != Step::Drawing || !_actions.randPlant) return;
    const action::RandPlant request{_premium ? protocol::kPayRubies : protocol::kPayGold, _premium ? _rubyPrice : _goldPrice};
    _actions.randPlant(request, engine::whileAlive(lifeWatch(), [this](const action::RandPlant::Result& answer) {
                           showReward(answer);
                       }));
}

void PopRandPlant::showReward(const action::RandPlant::Result& answer) {
    if (_step != Step::Drawing) return;
    if (engine::Juggler* tweens = popup::juggler()) tweens->remove(_loading);
    _loading->stop();
    _loading->setVisible(false);
    if (!answer.done()) {
        showOffer();
        if (_actions.showPopup) _actions.showPopup(popup::refusalMessage(answer.errcode), {});
        return;
    }
    _step = Step::Result;
    _normalImg->setVisible(false);
    _premiumImg->setVisible(false);
    const auto& owned = PlantMgr::getInstance().getAllItem();
    if (!owned.empty()) _card->init(owned.back());
    if (_actions.createParticle) _actions.createParticle(kBurstX, kBurstY);
    popup::playSound(sfx::REWARD);
    const auto done = [this] {
        _closeBtn->setVisible(true);
        _closeBtn->setAlpha(1);
        _closeBtn->setTouchable(true);
        _desc->setText(texts().done);
    };
    engine::Juggler* tweens = popup::juggler();
    if (tweens == nullptr) {
        done();
        return;
    }
    _card->setScale(kCardStartScale);
    tweens->tween(_card, kCardSeconds, {{"scaleX", 1.0F}, {"scaleY", 1.0F}});
    tweens->delayedCall(done, RESULT_SECONDS, lifeWatch());
}

void PopRandPlant::close() {
    if (_step == Step::Closed || !_closeBtn->touchable()) return;
    _step = Step::Closed;
    _normalBtn->setTouchable(false);
    _premiumBtn->setTouchable(false);
    _closeBtn->setTouchable(false);
    popup::close(*this, popup::Grow::Both, kOpenSeconds);
    popup::playSound(sfx::POPUP_CLOSE);
}

void PopRandPlant::destroy() {
    if (engine::Juggler* tweens = popup::juggler()) {
        tweens->removeTweens(this);
        tweens->remove(_loading);
    }
    _loading->stop();
    _loading->setVisible(false);
    _step = Step::Closed;
    setVisible(false);
}

nlohmann::json PopRandPlant::describe() const {
    if (_step == Step::Closed) return nullptr;
    static constexpr const char* kSteps[] = {"closed", "offered", "drawing", "result"};
    return {{"tab", _tab},           {"step", kSteps[static_cast<int>(_step)]},
            {"gold", _goldPrice},    {"ruby", _rubyPrice},
            {"text", _desc->text()}, {"result", _card->describe()}};
}

}  // namespace petalia
