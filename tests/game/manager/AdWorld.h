#pragma once
// The ad managers' world: the shell's headless runtime with scripted draws, a recording banner
// network, a TNK extension whose readiness the test sets, the desktop contacts extension over
// the fake platform (its installed and running applications), and a recording ad host.

#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Extension.h"
#include "game/desktop/DesktopExtensions.h"
#include "game/extensions/ContactMgr.h"
#include "game/extensions/TnkANE.h"
#include "game/manager/AdMgr.h"
#include "tests/game/ShellWorld.h"

namespace petalia::testing {

class RecordingNetwork final : public engine::AdNetwork {
public:
    void setBannerUnit(std::string_view id) override { units.emplace_back(id); }
    void setInterstitialUnit(std::string_view id) override { units.emplace_back(id); }
    void showBanner(engine::AdSize size, engine::AdPosition position, float offsetY, std::string_view name) override {
        calls.push_back("show " + std::string(size == engine::AdSize::SmartBanner ? "smart" : "rect") + " " +
                        (position == engine::AdPosition::TopCenter      ? "top"
                         : position == engine::AdPosition::BottomCenter ? "bottom"
                                                                        : "middle") +
                        " " + std::to_string(static_cast<int>(offsetY)) + " " + std::string(name));
    }
    void hideBanner(std::string_view name) override { calls.push_back("hide " + std::string(name)); }
    void loadInterstitial() override { ++loads; }
    bool isInterstitialReady() override { return ready; }
    void showInterstitial() override { calls.emplace_back("interstitial"); }
    void setListener(engine::AdNetworkListener l) override { listener = std::move(l); }

    std::vector<std::string> units;
    std::vector<std::string> calls;
    int loads = 0;
    bool ready = false;
    engine::AdNetworkListener listener;
};

class FakeTnk final : public engine::ExtensionContext {
public:
    explicit FakeTnk(const std::string& id) : engine::ExtensionContext(id) {}
    engine::ExtensionValue call(std::string_view name, const std::vector<engine::ExtensionValue>& arguments) override {
        const std::string argument = arguments.empty() ? "" : engine::extensionText(arguments[0]);
        calls.push_back(std::string(name) + " " + argument);
        if (name == "tnk_incentiveAd" && argument == "HAS_AD") return std::string(hasAd ? "true" : "false");
        return std::string();
    }
    static inline bool hasAd = false;
    static inline std::vector<std::string> calls;
};

class RecordingAdHost final : public AdHost {
public:
    void setVisibleGame(bool visible) override { gameVisible = visible; }
    void toggleExit() override { ++exitToggles; }
    void loadExitIcons(const nlohmann::json& list) override { icons = list; }
    void reportAdKesto(const std::string& flag, const std::string& package, int type, int code) override {
        reports.push_back(flag + " " + package + " " + std::to_string(type) + " " + std::to_string(code));
    }
    void refreshRuby() override { ++rubyRefreshes; }
    engine::DisplayObjectContainer* popupLayer() override { return &layer; }

    bool gameVisible = true;
    int exitToggles = 0;
    nlohmann::json icons;
    std::vector<std::string> reports;
    int rubyRefreshes = 0;
    engine::Sprite layer;
};

/// Runs `seconds` of frames, delivering the extensions' status events and the HTTP answers
/// before each.
inline void runExtensionFrames(ShellWorld& shell, double seconds) {
    for (int frame = static_cast<int>(seconds * 30 + 0.5); frame > 0; --frame) {
        engine::ExtensionRegistry::global().poll();
        shell.http.poll();
        shell.app.step(1);
    }
}

struct AdWorld {
    explicit AdWorld(const std::string& name, int windowWidth = 800, int windowHeight = 480)
        : shell(name, windowWidth, windowHeight) {
        FakeTnk::hasAd = false;
        FakeTnk::calls.clear();
        registerDesktopExtensions(engine::ExtensionRegistry::global(), shell.platform);
        engine::ExtensionRegistry::global().registerFactory(
            TnkANE::EXTENSION_ID, [](const std::string& id) { return std::make_unique<FakeTnk>(id); });
        ads->setNetwork(&network);
        ads->setHost(&host);
    }
    ~AdWorld() {
        ads.reset();
        ContactMgr::dispose();
        TnkANE::dispose();
        unregisterDesktopExtensions(engine::ExtensionRegistry::global());
    }
    /// Delivers the extensions' status events and runs `seconds` of frames.
    void run(double seconds) { runExtensionFrames(shell, seconds); }

    ShellWorld shell;
    RecordingNetwork network;
    RecordingAdHost host;
    std::unique_ptr<AdMgr> ads = std::make_unique<AdMgr>();
};

}  // namespace petalia::testing
