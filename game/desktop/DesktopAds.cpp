#include "game/desktop/DesktopAds.h"

#include "engine/anim/Juggler.h"
#include "engine/app/FrameLoop.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformServices.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/extensions/TnkANE.h"
#include "game/net/ServerSettings.h"
#include "game/util/Touches.h"
#include "protocol/Wire.h"

namespace petalia {

namespace {

using Json = nlohmann::json;
namespace standInAds = protocol::standInAds;

constexpr double kFetchSeconds = 10.0;
constexpr float kCloseSide = 56;

engine::Color colourOf(const Json& ad) {
    const std::string text = ad.is_object() ? ad.value(standInAds::kColour, "#f6c1cc") : "#f6c1cc";
    if (text.size() != 7 || text[0] != '#') return 0xF6C1CC;
    try {
        return static_cast<engine::Color>(std::stoul(text.substr(1), nullptr, 16));
    } catch (const std::exception&) {
        return 0xF6C1CC;
    }
}

}  // namespace

class DesktopAds::Network final : public engine::AdNetwork {
public:
    explicit Network(DesktopAds& ads) : _ads(ads) {}
    void setBannerUnit(std::string_view) override {}
    void setInterstitialUnit(std::string_view) override {}
    void showBanner(engine::AdSize size, engine::AdPosition position, float offsetY, std::string_view) override {
        _ads.showBanner(size == engine::AdSize::MediumRectangle, position, offsetY);
    }
    void hideBanner(std::string_view name) override { _ads.hideBanner(!name.empty()); }
    void loadInterstitial() override {
        _ads.load(standInAds::kAdmob, [this](bool ready, const std::string&) {
            if (ready && listener.interstitialReceived) listener.interstitialReceived();
            if (!ready && listener.interstitialFailed) listener.interstitialFailed();
        });
    }
    bool isInterstitialReady() override { return _ads._admob.ready; }
    void showInterstitial() override {
        if (_ads._admob.ready) _ads.showInterstitial(standInAds::kAdmob);
    }
    void setListener(engine::AdNetworkListener l) override { listener = std::move(l); }

    engine::AdNetworkListener listener;

private:
    DesktopAds& _ads;
};

class DesktopAds::Tnk final : public engine::ExtensionContext {
public:
    Tnk(const std::string& id, DesktopAds& ads) : engine::ExtensionContext(id), _ads(ads) {
        // AdSync's offerwall is opened through the same stand-in; only TNK's raises events.
        if (id == TnkANE::EXTENSION_ID) _ads._tnkContext = this;
    }
    ~Tnk() override {
        if (_ads._tnkContext == this) _ads._tnkContext = nullptr;
    }
    engine::ExtensionValue call(std::string_view name, const std::vector<engine::ExtensionValue>& arguments) override {
        const std::string argument = arguments.empty() ? std::string() : engine::extensionText(arguments[0]);
        if (name == "tnk_incentiveAd") {
            if (argument == TnkANE::TNK_PREPARE) prepare();
            if (argument == TnkANE::TNK_HAS_AD) return std::string(_ads._tnk.ready ? "true" : "false");
            if (argument == TnkANE::TNK_SHOW && _ads._tnk.ready) _ads.showInterstitial(standInAds::kTnk);
            return std::string();
        }
        if (name == "tnk_setCustno") _custno = argument;
        if (name == "tnk_showAdList") runtime().platform.openUrl(offerwallUrl(protocol::offerwall::kTnk, _custno));
        if (name == "adsynclist") runtime().platform.openUrl(offerwallUrl(protocol::offerwall::kAdSync, argument));
        if (name == "is_wifi") return std::string("wifi");
        return std::string();
    }

private:
    void prepare() {
        // The extension may be closed before the server answers.
        _ads.load(standInAds::kTnk, engine::whileAlive(_life.watch(), [this](bool ready, const std::string& failure) {
            if (ready) return;
            const bool timedOut = failure == standInAds::kTimeout;
            postStatus(std::string(timedOut ? TNKANEEvent::TNK_FAIL_TIMEOUT : TNKANEEvent::TNK_FAIL_NOAD), "0");
        }));
    }

    DesktopAds& _ads;
    std::string _custno;
    engine::LifeToken _life;
};

DesktopAds::DesktopAds() : _network(std::make_unique<Network>(*this)) {
    _backKey = runtime().loop.application().listen(engine::KeyboardEvent::KEY_DOWN,
                                                   [this](engine::Event& event) { onBackKey(event); });
}

DesktopAds::~DesktopAds() {
    if (_layer != nullptr && hasRuntime()) runtime().loop.stage().nativeLayer().removeChild(_layer);
}

engine::AdNetwork& DesktopAds::network() { return *_network; }

void DesktopAds::registerTnk(engine::ExtensionRegistry& registry) {
    for (const char* id : {TnkANE::EXTENSION_ID, AdSyncANE::EXTENSION_ID}) {
        registry.registerFactory(id, [this](const std::string& name) { return std::make_unique<Tnk>(name, *this); });
    }
}

void DesktopAds::unregisterTnk(engine::ExtensionRegistry& registry) {
    registry.unregisterFactory(TnkANE::EXTENSION_ID);
    registry.unregisterFactory(AdSyncANE::EXTENSION_ID);
}

std::string DesktopAds::offerwallUrl(const std::string& network, const std::string& custno) {
    namespace offerwall = protocol::offerwall;
    return runAddresses().data + protocol::path::kOfferwall + "?" + offerwall::kNetwork + "=" + network + "&" +
           offerwall::kCustno + "=" + engine::percentEncode(custno) + "&" + protocol::kLanguageQuery + "=" + Main::LANG;
}

void DesktopAds::fetch(std::function<void(const Json&)> then) {
    runtime().http.get(runAddresses().portal + protocol::path::kStandInAds, kFetchSeconds,
                       engine::whileAlive(_life.watch(), [this, then = std::move(then)](const engine::HttpResponse& response) {
                           Json answer = response.ok() ? Json::parse(response.body, nullptr, false) : Json();
                           if (!answer.is_object() || !answer.contains(standInAds::kAds) ||
                               !answer[standInAds::kAds].is_array()) {
                               then(Json());
                               return;
                           }
                           _ads = answer;
                           then(answer);
                       }));
}

Json DesktopAds::pick(const Json& ads, const std::string& network, const std::string& kind) {
    if (!ads.is_object() || !ads.contains(standInAds::kAds)) return Json();
    for (const Json& ad : ads[standInAds::kAds]) {
        if (ad.is_object() && ad.value(standInAds::kNetwork, "") == network && ad.value(standInAds::kKind, "") == kind) {
            return ad;
        }
    }
    return Json();
}

void DesktopAds::load(const std::string& network, std::function<void(bool, const std::string&)> done) {
    fetch([this, network, done = std::move(done)](const Json& ads) {
        Loaded& loaded = network == standInAds::kTnk ? _tnk : _admob;
        const char* failureMember = network == standInAds::kTnk ? standInAds::kTnkFailure : standInAds::kAdmobFailure;
        const std::string failure =
            ads.is_object() ? ads.value(failureMember, standInAds::kNoFailure) : std::string(standInAds::kNoAd);
        loaded.ad = pick(ads, network, standInAds::kInterstitial);
        if (failure == standInAds::kTimeout) {
            runtime().juggler().delayedCall([done] { done(false, standInAds::kTimeout); }, TIMEOUT_SECONDS,
                                            _life.watch());
            return;
        }
        loaded.ready = failure == standInAds::kNoFailure && !loaded.ad.is_null();
        done(loaded.ready, loaded.ready ? "" : standInAds::kNoAd);
    });
}

std::string DesktopAds::textOf(const Json& ad) {
    if (!ad.is_object()) return {};
    const std::string english = ad.value(standInAds::kTextEnglish, "");
    return Main::isKorean() || english.empty() ? ad.value(standInAds::kText, "") : english;
}

engine::Sprite& DesktopAds::layer() {
    engine::NativeLayer& native = runtime().loop.stage().nativeLayer();
    if (_layer == nullptr) {
        auto made = std::make_unique<engine::Sprite>();
        made->setName("desktopAds");
        _layer = native.addChild(std::move(made));
    }
    // Over every native view, as an SDK's own view is.
    native.setChildIndex(_layer, native.numChildren() - 1);
    return *_layer;
}

void DesktopAds::board(engine::Sprite& into, float width, float height, const Json& ad) {
    into.addChild(std::make_unique<engine::Quad>(width, height, colourOf(ad)));
    auto label = std::make_unique<engine::TextField>(width, height, textOf(ad), "Nanum", std::clamp(height / 3, 12.0f, 40.0f),
                                                     0x5A3E36, true);
    label->setHAlign(engine::HAlign::CENTER);
    label->setVAlign(engine::VAlign::CENTER);
    label->setTouchable(false);
    into.addChild(std::move(label));
    auto tag = std::make_unique<engine::TextField>(40, 18, "AD", "Nanum", 12, 0xFFFFFF, true);
    tag->setTouchable(false);
    into.addChild(std::move(tag));
}

void DesktopAds::showBanner(bool rectangle, engine::AdPosition position, float offsetY) {
    engine::Stage& stage = runtime().loop.stage();
    const float screenWidth = static_cast<float>(stage.fullScreenWidth());
    const float screenHeight = static_cast<float>(stage.fullScreenHeight());
    const char* kind = rectangle ? standInAds::kRectangle : standInAds::kBanner;
    const Json ad = pick(_ads, standInAds::kAdmob, kind);
    const bool failing =
        _ads.is_object() && _ads.value(standInAds::kAdmobFailure, standInAds::kNoFailure) != standInAds::kNoFailure;
    hideBanner(rectangle);
    if (ad.is_null() || failing) {
        // No advertisement: nothing is drawn, and the next showing asks the server again.
        fetch([](const Json&) {});
        return;
    }
    auto made = std::make_unique<engine::Sprite>();
    made->setName(rectangle ? "standInRectangle" : "standInBanner");
    float width = screenWidth;
    float height = BANNER_HEIGHT * stage.scaleFactorY();
    float scale = 1;
    if (rectangle) {
        // Its 300 x 250 are density points: the screen's short side spans 480 of them, whichever
        // way the phone is held (the exit popup is scaled the same way).
        scale = std::min(screenWidth, screenHeight) / 480.0f;
        width = 300;
        height = 250;
    }
    board(*made, width, height, ad);
    made->setScale(scale);
    const float x = (screenWidth - width * scale) / 2;
    float y = position == engine::AdPosition::TopCenter      ? 0
              : position == engine::AdPosition::BottomCenter ? screenHeight - height * scale
                                                             : (screenHeight - height * scale) / 2;
    y += offsetY * scale;
    made->setPosition(x, y);
    engine::Sprite* shown = layer().addChild(std::move(made));
    (rectangle ? _rectangle : _banner) = shown;
    // Its listener goes with the banner, which this object owns.
    onTouchEnded(shown, [this, rectangle] {
        if (!rectangle) openBanner();
    });
    if (!rectangle && _network->listener.bannerReceived) _network->listener.bannerReceived();
}

void DesktopAds::hideBanner(bool rectangle) {
    engine::Sprite*& shown = rectangle ? _rectangle : _banner;
    if (shown != nullptr && _layer != nullptr) _layer->removeChild(shown);
    shown = nullptr;
}

bool DesktopAds::bannerShown() const { return _banner != nullptr; }
bool DesktopAds::rectangleShown() const { return _rectangle != nullptr; }

engine::Sprite* DesktopAds::fullScreen(const std::string& name, const std::string& closeName, const Json& ad,
                                       std::function<void()> onClose) {
    engine::Stage& stage = runtime().loop.stage();
    const float width = static_cast<float>(stage.fullScreenWidth());
    const float height = static_cast<float>(stage.fullScreenHeight());
    auto made = std::make_unique<engine::Sprite>();
    made->setName(name);
    board(*made, width, height, ad);
    const float side = kCloseSide * stage.scaleFactorY();
    auto close = std::make_unique<engine::Sprite>();
    close->setName(closeName);
    close->addChild(std::make_unique<engine::Quad>(side, side, 0x5A3E36));
    auto cross = std::make_unique<engine::TextField>(side, side, "X", "Nanum", side / 2, 0xFFFFFF, true);
    cross->setHAlign(engine::HAlign::CENTER);
    cross->setVAlign(engine::VAlign::CENTER);
    cross->setTouchable(false);
    close->addChild(std::move(cross));
    close->setPosition(width - side - side / 4, side / 4);
    onTouchEnded(made->addChild(std::move(close)), std::move(onClose));
    return layer().addChild(std::move(made));
}

void DesktopAds::removeLater(engine::Sprite* view) {
    runtime().juggler().delayedCall([this, view] { _layer->removeChild(view); }, 0, _life.watch());
}

void DesktopAds::showInterstitial(const std::string& network) {
    Loaded& loaded = network == standInAds::kTnk ? _tnk : _admob;
    loaded.ready = false;
    closeInterstitial(false);
    _interstitial = fullScreen(network == standInAds::kTnk ? "standInTnkAd" : "standInInterstitial",
                               "interstitialClose", loaded.ad, [this] { closeInterstitial(false); });
    _interstitialOf = network;
}

void DesktopAds::closeInterstitial(bool cancelled) {
    if (_interstitial == nullptr) return;
    const std::string network = _interstitialOf;
    removeLater(_interstitial);
    _interstitial = nullptr;
    _interstitialOf.clear();
    if (network == standInAds::kTnk) {
        const std::string_view code = cancelled ? TNKANEEvent::TNK_FAIL_CANCELED : TNKANEEvent::TNK_FULL_ONCLOSE;
        if (_tnkContext != nullptr) _tnkContext->postStatus(std::string(code), "0");
    } else if (network == standInAds::kAdmob && _network->listener.interstitialDismissed) {
        _network->listener.interstitialDismissed();
    }
}

void DesktopAds::openBanner() {
    if (_banner == nullptr || _landing != nullptr) return;
    const Json ad = pick(_ads, standInAds::kAdmob, standInAds::kBanner);
    // The advertisement opens over the game in place of its strip, as an SDK's own screen does.
    removeLater(_banner);
    _banner = nullptr;
    _landing = fullScreen("standInBannerPage", "bannerPageClose", ad, [this] { closeBanner(); });
}

void DesktopAds::closeBanner() {
    if (_landing == nullptr) return;
    removeLater(_landing);
    _landing = nullptr;
    if (_network->listener.bannerDismissed) _network->listener.bannerDismissed();
}

void DesktopAds::onBackKey(engine::Event& event) {
    const auto* key = dynamic_cast<engine::KeyboardEvent*>(&event);
    if (key == nullptr || key->keyCode() != engine::KeyboardEvent::BACK) return;
    if (_interstitial == nullptr && _landing == nullptr) return;
    // The full-screen view takes the key: the game behind it never sees it.
    event.preventDefault();
    event.stopImmediatePropagation();
    if (_interstitial != nullptr) {
        closeInterstitial(true);
    } else {
        closeBanner();
    }
}

}  // namespace petalia
