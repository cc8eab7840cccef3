#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Sizes of a banner of an advertising network.
enum class AdSize { SmartBanner, MediumRectangle };
/// Where a banner shows on the screen.
enum class AdPosition { TopCenter, BottomCenter, MiddleCenter };

/// What an advertising network reports later, on the game thread. Empty members are not told.
struct AdNetworkListener {
    std::function<void()> interstitialReceived;
    std::function<void()> interstitialFailed;
    std::function<void()> interstitialDismissed;
    std::function<void()> bannerReceived;
    std::function<void()> bannerDismissed;
};

/// A banner and interstitial advertising network as a phone's SDK offers it: unit ids, named
/// banners of a size at a position, and one interstitial that is loaded before it is shown.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void setBannerUnit(std::string_view unitId) = 0;
    virtual void setInterstitialUnit(std::string_view unitId) = 0;
    /// Shows a banner; `offsetY` moves it down in stage points, `name` tells banners apart
    /// (empty: the regular banner).
    virtual void showBanner(AdSize size, AdPosition position, float offsetY, std::string_view name) = 0;
    /// Hides the banner called `name` (empty: the regular banner).
    virtual void hideBanner(std::string_view name) = 0;
    /// Starts loading an interstitial; received or failed is reported later.
    virtual void loadInterstitial() = 0;
    [[nodiscard]] virtual bool isInterstitialReady() = 0;
    /// Shows the loaded interstitial; dismissed is reported when the player closes it.
    virtual void showInterstitial() = 0;
    /// Replaces the listener.
    virtual void setListener(AdNetworkListener listener) = 0;
};

/// What a push messaging service reports later, on the game thread.
struct PushListener {
    std::function<void(const std::string& registrationId)> registered;
    std::function<void(const std::string& registrationId)> unregistered;
    std::function<void(const std::string& payload)> message;
    std::function<void(const std::string& code)> error;
    std::function<void(const std::string& code)> recoverableError;
};

/// A push messaging service: registration for a sender, and notices that the system shows.
class PushService {
public:
    virtual ~PushService() = default;
    /// Registers with `senderId`; the answer is "registrationID:<id>" when the id is known at
    /// once, anything else otherwise (the registered event may still follow).
    virtual std::string registerSender(std::string_view senderId) = 0;
    virtual void unregister() = 0;
    /// The payload of a notice that opened the application, or "false" when there is none.
    virtual std::string pendingPayload() = 0;
    virtual void setListener(PushListener listener) = 0;
};

}  // namespace engine
