#include "game/ui/PopMsg.h"

#include <memory>

#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/platform/Log.h"
#include "engine/texture/TextureAtlas.h"
#include "game/Assets.h"
#include "game/app/Runtime.h"
#include "game/Main.h"
#include "game/events/NavigationEvent.h"
#include "game/events/ScreenRequestEvent.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/day/ShopDay.h"
#include "game/ui/PopExit.h"

namespace petalia {
namespace {

constexpr float kDimWidth = 2000;
constexpr float kDimHeight = 1000;
constexpr float kDimAlpha = 0.3f;
constexpr float kButtonWidth = 120;
constexpr float kButtonTop = 88;
constexpr float kButtonGap = 20;
constexpr float kTextTop = -80;
// The title sits on the frame's tab across the box's top edge.
constexpr float kTitleWidth = 200, kTitleHeight = 30, kTitleTop = -150;
constexpr float kTabY = kTitleTop + kTitleHeight / 2;  // the title's tab, by its middle
constexpr float kTitleSize = 17;
constexpr engine::Color kTitleColor = 0xFFFFFF;
constexpr double kOpenSeconds = 0.2;
constexpr engine::Color kTextColor = 0x5a3a2a;

void playCue(int id) {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playCSound(id);
}

std::shared_ptr<engine::Texture> picture(const engine::TextureAtlas* atlas, const char* name) {
    return atlas != nullptr ? Assets::picture(*atlas, name) : nullptr;
}

}  // namespace

PopMsg::PopMsg(ShopDay* day)
    : PopMsg(day, hasRuntime() ? &Assets::getPopup() : nullptr, hasRuntime() ? &runtime().juggler() : nullptr) {}

PopMsg::PopMsg(ShopDay* day, const engine::TextureAtlas* popupAtlas, engine::Juggler* juggler)
    : _day(day), _juggler(juggler) {
    setName("PopMsg");
    build(popupAtlas);
    setVisible(false);
}

PopMsg::~PopMsg() = default;

void PopMsg::build(const engine::TextureAtlas* popupAtlas) {
    // Takes every touch behind the box.
    auto dim = std::make_unique<engine::Quad>(kDimWidth, kDimHeight, engine::colors::BLACK);
    dim->setPosition(-kDimWidth / 2, -kDimHeight / 2);
    dim->setAlpha(kDimAlpha);
    addChild(std::move(dim));
    // Both pictures carry their centre as pivot.
    addChild(std::make_unique<engine::Image>(picture(popupAtlas, "popImage0000")));
    addChild(std::make_unique<engine::Image>(picture(popupAtlas, "commonImg0000")));
    addChild(std::make_unique<engine::Image>(picture(popupAtlas, "msgTab0000")))->setPosition(0, kTabY);

    _title = addChild(std::make_unique<engine::TextField>(kTitleWidth, kTitleHeight, "", "Nanum", kTitleSize, kTitleColor, true));
    _title->setPosition(-kTitleWidth / 2, kTitleTop);
    _title->setAutoScale(true);
    _title->setTouchable(false);
    // A message of a line or two stands in the middle of the box; a long notice shrinks to fit.
    _text = addChild(std::make_unique<engine::TextField>(TEXT_WIDTH, TEXT_HEIGHT, "", "Nanum", TEXT_SIZE, kTextColor, true));
    _text->setPosition(-TEXT_WIDTH / 2, kTextTop);
    _text->setVAlign(engine::VAlign::CENTER);
    _text->setAutoScale(true);
    _text->setTouchable(false);

    _okBtn = addChild(std::make_unique<engine::Button>(picture(popupAtlas, "okBtn0000"), "", picture(popupAtlas, "okBtn0001")));
    _okBtn->setName("okBtn");
    _okBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event& event) {
        event.stopPropagation();
        pressOk();
    });
    _cancelBtn = addChild(
        std::make_unique<engine::Button>(picture(popupAtlas, "cancelBtn0000"), "", picture(popupAtlas, "cancelBtn0001")));
    _cancelBtn->setName("cancelBtn");
    _cancelBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event& event) {
        event.stopPropagation();
        pressCancel();
    });
}

void PopMsg::init(const std::string& type, const std::any& data) {
    const auto entry = findMsg(type);
    if (!entry) {
        engine::debugLog("no message for the key \"" + type + "\"");
        return;
    }
    _text->setVisible(false);
    setScaleX(0.5f);
    if (_juggler != nullptr) {
        _juggler->removeTweens(this);
        _juggler->tween(this, kOpenSeconds, {{"scaleX", 1.0f}}, engine::TweenOptions().withEase(&engine::Ease::backOut));
    } else {
        setScaleX(1.0f);
    }

    _type = type;
    _data = data;
    _title->setText(msgTitle(type, Main::isKorean()));
    _text->setText(msgText(type, data, Main::isKorean()));
    const bool two = entry->buttons == MsgButtons::Two;
    _cancelBtn->setVisible(two);
    if (two) {
        _okBtn->setPosition(-kButtonWidth - kButtonGap / 2, kButtonTop);
        _cancelBtn->setPosition(kButtonGap / 2, kButtonTop);
    } else {
        _okBtn->setPosition(-kButtonWidth / 2, kButtonTop);
    }
    playCue(SoundMgr::C_WARN);

    const std::uint64_t serial = ++_shownSerial;
    if (_juggler != nullptr) {
        _juggler->delayedCall(
            [this, serial] {
                if (serial == _shownSerial) _text->setVisible(true);
            },
            kOpenSeconds, lifeWatch());
    } else {
        _text->setVisible(true);
    }
    setVisible(true);
}

void PopMsg::reinit(const std::string& type, const std::any& data) {
    if (isShowing()) {
        _nextPopData.emplace_back(type, data);
        return;
    }
    init(type, data);
}

void PopMsg::close(bool clickCue) {
    if (clickCue) playCue(SoundMgr::C_CLICK);
    setVisible(false);
    ++_shownSerial;
    _type.clear();
    _data.reset();
    if (_nextPopData.empty()) return;
    auto [type, data] = std::move(_nextPopData.front());
    _nextPopData.pop_front();
    init(type, data);
}

void PopMsg::showNickField() const {
    if (const auto* show = std::any_cast<ShowNickField>(&_data); show != nullptr && *show) (*show)();
}

int PopMsg::playerRubies() const { return _day != nullptr ? _day->getRuby() : 0; }

void PopMsg::pressOk() {
    if (!isShowing()) return;
    // Copies: the follow-ups below may show another message, which replaces these.
    const std::string type = _type;
    const std::any data = _data;
    ConnectMgr* connect = ConnectMgr::hasInstance() ? &ConnectMgr::getInstance() : nullptr;

    if (type == "non_special" || type == "inputNick") {
        showNickField();
        close(true);
    } else if (type == "conn_err2") {
        close(false);
        NavigationEvent event(NavigationEvent::Params{"gameToIntro"});
        dispatchEvent(event);
    } else if (type == "ver_err") {
        if (connect != nullptr) connect->linkMarket();
    } else if (type == "reset") {
        init("reset_confirm", data);
    } else if (type == "reset_confirm") {
        close(false);
        askRoot(*this, {ScreenRequestEvent::Kind::HidePopup, "setup", {}});
        if (connect != nullptr) connect->startConn(action::Init{});
    } else if (type == "link_charge" || type == "link_rubycharge") {
        close(false);
        askRoot(*this, {ScreenRequestEvent::Kind::Popup, type == "link_charge" ? "gold" : "free", {}});
    } else if (type == "conn_resave") {
        close(false);
        if (connect != nullptr) connect->startConn(action::Save{0, true});
    } else if (type == "addSlot") {
        const auto* offer = std::any_cast<SlotOffer>(&data);
        const int cost = offer != nullptr ? offer->cost : 0;
        if (playerRubies() < cost) {
            init("link_rubycharge");
            return;
        }
        close(false);
        if (connect != nullptr && offer != nullptr) connect->startConn(action::AddSlot{offer->category, cost}, offer->onAnswer);
    } else if (type == "ruby_strongPlant") {
        const auto* offer = std::any_cast<RubyStrengthen>(&data);
        const int cost = offer != nullptr ? offer->cost : 0;
        if (playerRubies() < cost) {
            init("link_rubycharge");
            return;
        }
        close(false);
        if (offer != nullptr && offer->strengthen) offer->strengthen();
    } else if (type == "check") {
        if (PopExit::hasInstance()) {
            PopExit::getInstance().exitFunc();
        } else if (connect != nullptr) {
            connect->quitApp();
        }
    } else {
        close(true);
    }
}

void PopMsg::pressCancel() {
    if (!isShowing() || !_cancelBtn->visible()) return;
    playCue(SoundMgr::C_CLICK);
    if (_type == "reset" || _type == "reset_confirm") showNickField();
    close(false);
}

nlohmann::json PopMsg::describe() const {
    if (!isShowing()) return nullptr;
    nlohmann::json buttons = nlohmann::json::array({"okBtn"});
    if (_cancelBtn->visible()) buttons.push_back("cancelBtn");
    return {{"key", _type}, {"title", _title->text()}, {"text", _text->text()}, {"buttons", buttons}};
}

}  // namespace petalia
