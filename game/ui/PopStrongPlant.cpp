#include "game/ui/PopStrongPlant.h"

#include <utility>

#include "catalogue/PlantShop.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/PlantMyData.h"
#include "game/manager/SoundIds.h"
#include "game/net/ConnectMgr.h"
#include "game/ui/PlantInfo.h"
#include "game/ui/PopMsgCatalogue.h"
#include "game/ui/PopupKit.h"

namespace petalia {
namespace {

// Popup-local points, its origin at the stage's centre (the board is 440 x 300).
constexpr float kCloseX = 172, kCloseY = -146;
constexpr float kCardX = -PlantInfo::WIDTH / 2, kCardY = -136;
constexpr float kResultX = 0, kResultY = -62;
constexpr float kTextX = -190, kTextY = 20, kTextWidth = 380, kTextHeight = 60, kTextSize = 14;
constexpr float kButtonsX = 88, kButtonY = 112;
constexpr float kBurstX = 400, kBurstY = 200;
constexpr double kOpenSeconds = 0.3, kFlashSeconds = 0.1, kGrowSeconds = 0.25;
constexpr float kStartScale = 0.4F;
constexpr float kPressedScale = 1.05F;
constexpr engine::Color kTextColor = 0x5a3a2a;

}  // namespace

PopStrongPlant::PopStrongPlant(ShopActions actions) : _actions(std::move(actions)) {
    setName("PopStrongPlant");
    setVisible(false);
    popup::veil(*this);
    popup::picture(*this, "popImage0000", 0, 0);
    popup::picture(*this, "commonImg0000", 0, 0);
    _card = addChild(std::make_unique<PlantInfo>());
    _card->setTouchable(false);
    // It grows about its middle.
    _card->setPivotX(PlantInfo::WIDTH / 2);
    _card->setPivotY(PlantInfo::HEIGHT / 2);
    _card->setPosition(kCardX + PlantInfo::WIDTH / 2, kCardY + PlantInfo::HEIGHT / 2);
    _result = popup::frames(*this, "success", kResultX, kResultY);
    _text = popup::text(*this, kTextX, kTextY, kTextWidth, kTextHeight, kTextSize, kTextColor);
    _goldBtn = popup::button(*this, "strongGoldBtn", "gStrong0000", "", -kButtonsX, kButtonY,
                             [this] { pressGold(); });
    _tonicBtn = popup::button(*this, "strongTonicBtn", "rStrong0000", "", kButtonsX, kButtonY,
                              [this] { pressTonic(); });
    _goldBtn->setScaleWhenDown(kPressedScale);
    _tonicBtn->setScaleWhenDown(kPressedScale);
    _closeBtn =
        popup::button(*this, "strongCloseBtn", "xBtn0000", "xBtn0001", kCloseX, kCloseY, [this] { close(); });
}

PopStrongPlant::~PopStrongPlant() = default;

std::string PopStrongPlant::offerText() const {
    const int next = _plant->level + 1;
    if (Main::isKorean()) {
        return "이 식물을 " + std::to_string(next) + "레벨로 강화합니다.\n" + std::to_string(_price) +
               "골드가 소모됩니다.\n영양제를 사용하시면 100%강화에 성공할 수 있습니다.";
    }
    return "It will strengthen to" + std::to_string(next) + "level. " + std::to_string(_price) +
           "GOLD is consumed.\nif you use manure, 100% success";
}

void PopStrongPlant::setButtons(bool shown) {
    for (engine::Button* button : {_goldBtn, _tonicBtn, _closeBtn}) {
        button->setVisible(shown);
        button->setTouchable(shown);
    }
}

void PopStrongPlant::init(int index) {
    PlantMgr::PlantRef plant = PlantMgr::getInstance().getItem(index);
    // A plant at the highest level has no price: it cannot be strengthened.
    const auto price =
        plant != nullptr ? catalogue::strengtheningPrice(plant->level, plant->grade) : std::nullopt;
    if (!price || plant->remind <= 0) {
        if (_actions.showPopup) _actions.showPopup("noStrong", {});
        return;
    }
    _index = index;
    _plant = std::move(plant);
    _price = static_cast<int>(*price);
    _result->setVisible(false);
    _card->init(_plant);
    if (const auto* atlas = popup::atlas()) {
        _goldBtn->setUpState(Assets::picture(*atlas, Main::isKorean() ? "gStrong0000" : "gStrong0001"));
    }
    _text->setText(offerText());
    _text->setVisible(true);
    setButtons(true);
    _step = Step::Offered;
    popup::open(*this, popup::Grow::Both, kOpenSeconds);
    popup::playSound(sfx::POPUP_OPEN);
}

void PopStrongPlant::pressGold() {
    if (_step != Step::Offered) return;
    if ((_actions.gold ? _actions.gold() : 0) < _price) {
        popup::playSound(sfx::REFUSED);
        if (_actions.showPopup) _actions.showPopup("link_charge", {});
        return;
    }
    strongPlant(false);
}

void PopStrongPlant::pressTonic() {
    if (_step != Step::Offered) return;
    if ((_actions.gold ? _actions.gold() : 0) < _price) {
        popup::playSound(sfx::REFUSED);
        if (_actions.showPopup) _actions.showPopup("link_charge", {});
        return;
    }
    if (_actions.showPopup) {
        _actions.showPopup("ruby_strongPlant",
                           RubyStrengthen{engine::whileAlive(lifeWatch(), [this] { strongPlant(true); }), static_cast<int>(catalogue::kTonicRubies)});
    }
}

void PopStrongPlant::strongPlant(bool tonic) {
    if (_step != Step::Offered) return;
    _step = Step::Waiting;
    setButtons(false);
    // The gold goes at once; the server's answer then gives the purse as it holds it.
    if (_actions.setGold && _actions.gold) _actions.setGold(_actions.gold() - _price);
    if (!_actions.strongPlant) return;
    _actions.strongPlant(action::StrongPlant{_index, tonic},
                         engine::whileAlive(lifeWatch(), [this](const action::StrongPlant::Result& answer) { showReward(answer); }));
}

void PopStrongPlant::showReward(const action::StrongPlant::Result& answer) {
    if (_step != Step::Waiting) return;
    if (!answer.done() || !answer.outcome) {
        _step = Step::Offered;
        setButtons(true);
        if (_actions.showPopup) _actions.showPopup(popup::refusalMessage(answer.errcode), {});
        return;
    }
    _step = Step::Result;
    _success = answer.outcome->success;
    _index = answer.outcome->index;
    if (PlantMgr::PlantRef plant = PlantMgr::getInstance().getItem(_index)) _plant = std::move(plant);
    engine::Juggler* tweens = popup::juggler();
    if (tweens != nullptr && parent() != nullptr) {
        // The whole shop blinks once.
        engine::DisplayObject* shop = parent();
        shop->setVisible(false);
        tweens->delayedCall([shop] { shop->setVisible(true); }, kFlashSeconds, lifeWatch());
    }
    const bool korean = Main::isKorean();
    _result->setCurrentFrame((korean ? 0 : 2) + (_success ? 0 : 1));
    _result->setVisible(true);
    if (_success) {
        _text->setText(korean ? "강화에 성공하였습니다." : "It succeeded to strengthen.");
        if (_actions.createParticle) _actions.createParticle(kBurstX, kBurstY);
        popup::playSound(sfx::REWARD);
    } else {
        _text->setText(korean ? "강화에 실패하였습니다." : "It failed to strengthen.");
        popup::playSound(sfx::REFUSED);
    }
    _card->init(_plant);
    const auto closable = [this] {
        _closeBtn->setVisible(true);
        _closeBtn->setTouchable(true);
    };
    if (tweens == nullptr) {
        closable();
        return;
    }
    _text->setVisible(false);
    for (engine::DisplayObject* grown : std::initializer_list<engine::DisplayObject*>{_card, _result}) {
        grown->setScale(kStartScale);
        tweens->tween(grown, kGrowSeconds, {{"scaleX", 1.0F}, {"scaleY", 1.0F}});
    }
    tweens->delayedCall([this] { _text->setVisible(true); }, kGrowSeconds, lifeWatch());
    tweens->delayedCall(closable, RESULT_SECONDS, lifeWatch());
}

void PopStrongPlant::close() {
    if (_step == Step::Closed || !_closeBtn->touchable()) return;
    _step = Step::Closed;
    setButtons(false);
    popup::close(*this, popup::Grow::Both, kOpenSeconds);
    popup::playSound(sfx::POPUP_CLOSE);
}

void PopStrongPlant::destroy() {
    if (engine::Juggler* tweens = popup::juggler()) tweens->removeTweens(this);
    _step = Step::Closed;
    setVisible(false);
}

nlohmann::json PopStrongPlant::describe() const {
    if (_step == Step::Closed) return nullptr;
    static constexpr const char* kSteps[] = {"closed", "offered", "waiting", "result"};
    return {{"index", _index},
            {"step", kSteps[static_cast<int>(_step)]},
            {"price", _price},
            {"text", _text->text()},
            {"success", _step == Step::Result ? nlohmann::json(_success) : nlohmann::json(nullptr)},
            {"card", _card->describe()}};
}

}  // namespace petalia
