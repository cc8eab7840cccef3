#include "game/Main.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/texture/Texture.h"

#include <charconv>
#include <cmath>

#include "engine/anim/Juggler.h"
#include "engine/app/FrameLoop.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformServices.h"
#include "game/Assets.h"
#include "game/Game.h"
#include "game/app/Runtime.h"
#include "game/extensions/ContactMgr.h"
#include "game/extensions/TnkANE.h"
#include "game/manager/AdMgr.h"
#include "game/manager/OfferwallMgr.h"
#include "game/ui/PopExit.h"
#include "game/ui/PopTerms.h"
#include "protocol/Wire.h"

namespace petalia {

std::string Main::languageOf(std::string_view localeName) { return localeName == "ko-KR" ? "ko" : "en"; }

double Main::versionNumber(std::string_view version) {
    // At most one point: "1.0.3" reads as 1.0, as the server's latest version is compared.
    const std::size_t first = version.find('.');
    if (first != std::string_view::npos) version = version.substr(0, version.find('.', first + 1));
    double value = 0;
    const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), value);
    if (error != std::errc{} || end != version.data() + version.size() || !std::isfinite(value) || value < 0) return 1;
    return value;
}

std::string Main::inviteMessage(std::string_view portalBase) {
    return std::string("누구나 한번쯤 꿈꿔보았을 꽃집의 아가씨가 되어 플라워 가든을 멋지게 꾸며 주세요. ") +
           std::string(portalBase) + protocol::path::kGameLink + "?" + protocol::path::kGameLinkGame + "=" + GAME_ID;
}

Main::Main(std::optional<std::string> locale) : _localeOverride(std::move(locale)) {}

Main::~Main() {
    _applicationListeners.clear();
    _resizeListener.reset();
    // The game and the forms live on the stage; they must not call back into a Main that is gone.
    if (_game != nullptr) _game->setMain(nullptr);
    if (_exit != nullptr) _exit->setMain(nullptr);
    _advertising.reset();
    ContactMgr::dispose();
    TnkANE::dispose();
}

void Main::start() {
    Runtime& rt = runtime();
    GAME_VERSION = versionNumber(rt.platform.appVersion());
    getDevice();
    setLocale();
    setLogo();

    engine::NativeLayer& native = rt.loop.stage().nativeLayer();
    _terms = native.addChild(std::make_unique<PopTerms>(*this, rt.fonts));
    _exit = native.addChild(std::make_unique<PopExit>());
    _exit->setMain(this);
    layoutNativeLayer();
    _resizeListener = rt.loop.stage().listen(engine::Event::RESIZE, [this](engine::Event&) { layoutNativeLayer(); });

    Assets::setContentScaleFactor(1);
    AdvertisingShell shell;
    shell.setVisibleGame = [this](bool visible) { setVisibleGame(visible); };
    shell.exitPopup = [this] { return _exit; };
    shell.gameRoot = [this]() -> engine::DisplayObjectContainer* { return _game; };
    _advertising = std::make_unique<Advertising>(std::move(shell), _deviceServices);
    _advertising->start();
    // The back key must never fall through to the platform's "leave", not even during the logo.
    engine::EventDispatcher& application = rt.loop.application();
    _applicationListeners.push_back(
        application.listen(engine::KeyboardEvent::KEY_DOWN, [this](engine::Event& event) { onKeyDown(event); }));
    _applicationListeners.push_back(application.listen(engine::Event::DEACTIVATE, [this](engine::Event&) { onDeactivate(); }));
    _applicationListeners.push_back(application.listen(engine::Event::ACTIVATE, [this](engine::Event&) { onActivate(); }));
    rt.juggler().delayedCall([this] { createGame(); }, ROOT_DELAY_SECONDS, _life.watch());
}

void Main::getDevice() {
    DEVICE_ID = debug ? std::string("test") : runtime().platform.deviceId();
    // The desktop has no advertising-id service: AD_ID stays empty, as when a phone's never answers.
}

void Main::setLocale() { LANG = languageOf(_localeOverride ? *_localeOverride : runtime().platform.localeName()); }

void Main::setLogo() {
    const auto picture = Assets::getTexture("logo");
    auto logo = std::make_unique<engine::Image>(picture);
    logo->setSmoothing(true);
    if (picture != nullptr) _logoPicture = picture->source();
    _logo = runtime().loop.stage().nativeLayer().addChild(std::move(logo));
}

void Main::layoutNativeLayer() {
    engine::Stage& stage = runtime().loop.stage();
    const int width = stage.fullScreenWidth();
    const int height = stage.fullScreenHeight();
    if (_logo != nullptr) {
        // Stretched once to the screen's size: a tint over it then costs a plain copy each frame.
        if (_logoPicture != nullptr) {
            _logo->setTexture(engine::Texture::fromSource(runtime().graphics.resampled(_logoPicture, width, height), "logo"));
        }
        _logo->setWidth(static_cast<float>(width));
        _logo->setHeight(static_cast<float>(height));
    }
    if (_terms != nullptr) _terms->layout(width, height);
    if (_exit != nullptr) _exit->setPosition(static_cast<float>(width / 2), static_cast<float>(height / 2));
}

void Main::createGame() {
    Runtime& rt = runtime();
    rt.loop.setKeepAwake(true);
    _game = rt.loop.stage().addChild(std::make_unique<Game>());
    createRoot();
}

void Main::createRoot() {
    _game->setMain(this);
    Runtime& rt = runtime();
    if (_logo != nullptr) {
        rt.juggler().tween(_logo, LOGO_SECONDS, {}, engine::TweenOptions().withTint(engine::colors::WHITE));
    }
    rt.juggler().delayedCall([this] { removeLogo(); }, LOGO_SECONDS, _life.watch());
}

void Main::removeLogo() {
    if (_logo != nullptr) {
        runtime().juggler().removeTweens(_logo);
        (void)runtime().loop.stage().nativeLayer().removeChild(_logo);
        _logo = nullptr;
        _logoPicture.reset();
    }
    _terms->init();
}

void Main::initGame() {
    if (_game != nullptr) _game->init();
}

void Main::touchableGame(bool touchable) {
    if (_game != nullptr) _game->setTouchable(touchable);
}

void Main::setVisibleGame(bool visible) {
    if (_game != nullptr) _game->setVisible(visible);
}

void Main::sendInviteMsg() {
    ContactMgr::getInstance().shareTxt("초대하기", "페탈리아", inviteMessage(_portalBase));
}

void Main::exitApp() { runtime().loop.requestQuit(); }

void Main::onKeyDown(engine::Event& event) {
    const auto* key = dynamic_cast<engine::KeyboardEvent*>(&event);
    if (key == nullptr || key->keyCode() != engine::KeyboardEvent::BACK) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (AdMgr::hasInstance()) {
        AdMgr::getInstance().showExit();
    } else if (_exit != nullptr) {
        _exit->init();
    }
}

void Main::onDeactivate() {
    Runtime& rt = runtime();
    rt.loop.stop();
    rt.loop.setKeepAwake(false);
    if (_game != nullptr) _game->pauseGame();
    if (OfferwallMgr::hasInstance()) OfferwallMgr::getInstance().igawEnd();
}

void Main::onActivate() {
    Runtime& rt = runtime();
    rt.loop.start();
    rt.loop.setKeepAwake(true);
    if (_game != nullptr) _game->continueGame();
    if (OfferwallMgr::hasInstance()) OfferwallMgr::getInstance().igawStart();
    if (AdMgr::hasInstance()) AdMgr::getInstance().activeAdKesto();
}

}  // namespace petalia
