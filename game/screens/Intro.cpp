#include "game/screens/Intro.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/anim/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/events/ScreenRequestEvent.h"
#include "game/manager/HouseAdMgr.h"
#include "game/manager/EvtMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/util/Touches.h"

namespace petalia {

namespace {

constexpr float kTitleY = 36.0f;
constexpr float kBannerY = 12.0f;
constexpr float kSignX = 530.0f;
constexpr float kSignY = 330.0f;

/// "Ver. " and the version as a decimal: 1 stays "1", 1.12 is "1.12".
std::string versionLabel(double version) {
    std::ostringstream text;
    text << "Ver. " << version;
    return text.str();
}

}  // namespace

Intro::Intro() {
    engine::TextureAtlas& atlas = Assets::getAtlas();
    _bg = addChild(std::make_unique<engine::Image>(Assets::picture(Assets::getBg(), "intro0000")));
    _bg->setName("intro");

    _title = addChild(std::make_unique<engine::MovieClip>(Assets::frames(atlas, "title")));
    _title->pause();
    _title->setTouchable(false);
    _title->setPosition(800.0f, kTitleY);

    _moreGames = addChild(std::make_unique<engine::Image>(Assets::picture(atlas, "moreGamesM0000")));
    _moreGames->setName("moreGamesM");
    _moreGames->setPosition(-_moreGames->width(), kBannerY);

    _touchStart = addChild(std::make_unique<engine::Image>(Assets::picture(atlas, "touchStart0000")));
    _touchStart->setTouchable(false);
    _touchStart->setPosition(kSignX, kSignY);
    _touchStart->setVisible(false);

    _version = addChild(std::make_unique<engine::TextField>(100.0f, 18.0f, "", "Nanum", 12.0f, 0x5A3E36, true));
    _version->setTouchable(false);
    _version->setHAlign(engine::HAlign::RIGHT);
    _version->setPosition(688.0f, 436.0f);
    setVisible(false);
}

Intro::~Intro() { removeTouchHandlers(); }

void Intro::initialize() {
    setVisible(true);
    _touchStart->setVisible(false);
    _version->setText(versionLabel(Main::GAME_VERSION));
    _title->setCurrentFrame(Main::isKorean() ? 0 : 1);
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playMSound(SoundMgr::INTRO_BGM);

    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(_title);
    juggler.removeTweens(_moreGames);
    _title->setX(800.0f);
    _moreGames->setX(-_moreGames->width());
    juggler.tween(_title, TITLE_SECONDS, {{"x", TITLE_X}});
    juggler.tween(_moreGames, BANNER_SECONDS, {{"x", BANNER_X}});

    if (_chkFlag) {
        _chkFlag = false;
        if (ConnectMgr::hasInstance()) ConnectMgr::getInstance().chkVersion();
    } else {
        initEvent();
        // The first showing gets its house ad from the version check.
        if (HouseAdMgr::hasInstance()) HouseAdMgr::getInstance().show();
    }
    askRoot(*this, {ScreenRequestEvent::Kind::AdMask, {}, {}, false});
}

void Intro::disposeTemporarily() {
    setVisible(false);
    if (HouseAdMgr::hasInstance()) HouseAdMgr::getInstance().hide();
    removeTouchHandlers();
    _touchable = false;
    _touchStart->setVisible(false);
    _pulseListener.reset();
}

void Intro::initEvent() {
    addTouchHandlers();
    _touchStart->setVisible(true);
    _touchable = true;
    if (!_pulseListener.active()) _pulseListener = listen(engine::Event::ENTER_FRAME, [this](engine::Event&) { pulse(); });
    if (EvtMgr::hasInstance()) {
        const auto checks = EvtMgr::getInstance().getEvtData("check");
        if (!checks.empty()) askRoot(*this, {ScreenRequestEvent::Kind::Popup, "check", checks.front()});
    }
}

void Intro::addTouchHandlers() {
    if (!_bgTouch.active()) _bgTouch = listenTouchEnded(_bg, [this] { onBackgroundTouchEnded(); });
    if (!_bannerTouch.active()) {
        _bannerTouch = listenTouchEnded(_moreGames, [] {
            if (ConnectMgr::hasInstance()) ConnectMgr::getInstance().linkMoreGames();
        });
    }
}

void Intro::removeTouchHandlers() {
    _bgTouch.reset();
    _bannerTouch.reset();
}

void Intro::onBackgroundTouchEnded() {
    if (!_touchStart->visible() || !ConnectMgr::hasInstance()) return;
    ConnectMgr& connect = ConnectMgr::getInstance();
    if (connect.getCustno().empty()) {
        connect.startConn(action::UserState{});
    } else {
        connect.startConn(action::Load{});
    }
}

void Intro::pulse() {
    if (!_touchStart->visible()) return;
    _pulseAngle += PULSE_STEP;
    _touchStart->setScale(1.0f + PULSE_DEPTH * std::sin(_pulseAngle));
}

}  // namespace petalia
