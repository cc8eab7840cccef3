#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Extension.h"

namespace engine {
class Quad;
class Sprite;
class TextField;
}  // namespace engine

namespace petalia {

/// The desktop's stand-ins for the two advertising networks. Their advertisements are the ones
/// the operator sets on our server ("/standin/ads.php"); they are drawn on the native layer over
/// the game, as a phone's SDK draws its own views: the banner strip, the full-screen
/// interstitial with its close button and the 300 × 250 rectangle. Every load asks the server
/// again, so a failure the operator forces there ("no_ad", "timeout") is raised as the real
/// network raises it. The back key goes to a full-screen view first, as it goes to an SDK's
/// own screen on a phone: it dismisses the interstitial and cancels the TNK advertisement
/// ("tnkFailCanceled"). Touching the banner opens its advertisement over the game; closing
/// that reports the banner dismissed. One per run, made once the runtime is installed and
/// before Main starts (so that it hears the back key first); the AdMob-like network is
/// `network()`, the TNK extension is registered by `registerTnk`.
class DesktopAds {
public:
    /// How long a load waits before a forced time-out is reported.
    static constexpr double TIMEOUT_SECONDS = 10.0;
    static constexpr float BANNER_HEIGHT = 64;  ///< stage points, the ad mask's height

    DesktopAds();
    ~DesktopAds();
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    [[nodiscard]] engine::AdNetwork& network();
    /// Registers the TNK extension's stand-in, which shows the TNK interstitial of the server,
    /// opens the offerwall pages and answers the Wi-Fi query; and AdSync's offerwall.
    void registerTnk(engine::ExtensionRegistry& registry);
    void unregisterTnk(engine::ExtensionRegistry& registry);

    /// The offerwall page of our server for a network and a customer number.
    [[nodiscard]] static std::string offerwallUrl(const std::string& network, const std::string& custno);

    // What is drawn now, for the state dump and tests.
    [[nodiscard]] bool bannerShown() const;
    [[nodiscard]] bool rectangleShown() const;
    /// "admob", "tnk" or "" for none.
    [[nodiscard]] const std::string& interstitialShown() const { return _interstitialOf; }
    /// Whether the banner's advertisement is open over the game.
    [[nodiscard]] bool bannerOpened() const { return _landing != nullptr; }

    class Network;
    class Tnk;

private:
    struct Loaded {
        bool ready = false;
        nlohmann::json ad;
    };
    /// Asks the server for the advertisements; `then` gets them, or null when none came.
    void fetch(std::function<void(const nlohmann::json&)> then);
    /// The first advertisement of `network` and `kind` in `ads`, or null.
    [[nodiscard]] static nlohmann::json pick(const nlohmann::json& ads, const std::string& network,
                                             const std::string& kind);
    /// Loads one full-screen advertisement of `network`; `done` gets true when one is ready,
    /// false with the failure ("no_ad" or "timeout").
    void load(const std::string& network, std::function<void(bool ready, const std::string& failure)> done);
    void showBanner(bool rectangle, engine::AdPosition position, float offsetY);
    void hideBanner(bool rectangle);
    void showInterstitial(const std::string& network);
    /// Closes the full-screen advertisement: by its close button, or `cancelled` by the back key.
    void closeInterstitial(bool cancelled);
    void openBanner();
    void closeBanner();
    void onBackKey(engine::Event& event);
    /// A full-screen board of `ad` named `name` with a close button `closeName` that runs `onClose`.
    engine::Sprite* fullScreen(const std::string& name, const std::string& closeName, const nlohmann::json& ad,
                               std::function<void()> onClose);
    /// Takes a full-screen view off the layer once the touch that closed it has been dispatched.
    void removeLater(engine::Sprite* view);
    engine::Sprite& layer();
    [[nodiscard]] static std::string textOf(const nlohmann::json& ad);
    /// Draws an advertisement's board of `width` × `height` into `into`.
    static void board(engine::Sprite& into, float width, float height, const nlohmann::json& ad);

    std::unique_ptr<Network> _network;
    nlohmann::json _ads;  // the last list the server gave
    Loaded _admob;
    Loaded _tnk;
    engine::Sprite* _layer = nullptr;
    engine::Sprite* _banner = nullptr;
    engine::Sprite* _rectangle = nullptr;
    engine::Sprite* _interstitial = nullptr;
    engine::Sprite* _landing = nullptr;
    std::string _interstitialOf;
    engine::ExtensionContext* _tnkContext = nullptr;
    engine::ScopedListener _backKey;
    engine::LifeToken _life;
};

}  // namespace petalia
