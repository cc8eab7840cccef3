#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/platform/AdNetwork.h"
#include "game/manager/OfferwallMgr.h"

namespace engine {
class DisplayObjectContainer;
}

namespace petalia {

class AdMgr;
class GCMMgr;
class PopCharge;
class PopExit;

/// The device's advertising, offerwall and push services (the desktop's stand-ins on the
/// desktop); null members leave that service out.
struct DeviceServices {
    engine::AdNetwork* ads = nullptr;
    engine::PushService* push = nullptr;
    OfferwallSdks offerwalls;
};

/// What the advertising asks of the application shell (Main answers it); empty members do
/// nothing, queries answer null.
struct AdvertisingShell {
    /// Hides or shows the game root while a full-screen advertisement covers it.
    std::function<void(bool visible)> setVisibleGame;
    std::function<PopExit*()> exitPopup;
    /// The game root, where the cross-promotion popups go; null before it exists.
    std::function<engine::DisplayObjectContainer*()> gameRoot;
};

/// Owns the ad manager, the offerwall manager and the push manager for the run and gives the
/// ad manager what it asks of the shell, the exit popup and the connection manager.
class Advertising {
public:
    Advertising(AdvertisingShell shell, const DeviceServices& services);
    ~Advertising();
    Advertising(const Advertising&) = delete;
    Advertising& operator=(const Advertising&) = delete;

    /// The start-up of the three managers (Main's start).
    void start();

private:
    class Host;
    std::unique_ptr<Host> _host;
    std::unique_ptr<AdMgr> _adMgr;
    std::unique_ptr<OfferwallMgr> _offerwallMgr;
    std::unique_ptr<GCMMgr> _gcmMgr;
    DeviceServices _services;
};

/// The version check's "result" configures the house ads and the ad manager.
void configureAdvertising(const nlohmann::json& result);

/// What the game root shows beside the advertising, for the state dump.
struct AdvertisingSurfaces {
    bool adMaskShown = false;
    const PopCharge* charge = nullptr;  ///< null before the charge popup exists
};

/// The advertising part of the state dump: banner, ad mask, house ad, full-screen ad,
/// cross-promotion popup, exit popup, charge popup and push.
[[nodiscard]] nlohmann::json dumpAdvertising(const AdvertisingSurfaces& surfaces);

}  // namespace petalia
