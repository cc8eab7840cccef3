#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/platform/AdNetwork.h"
#include "game/manager/OfferwallMgr.h"

namespace petalia {

class AdMgr;
class GCMMgr;
class Main;

/// The device's advertising, offerwall and push services (the desktop's stand-ins on the
/// desktop); null members leave that service out.
struct DeviceServices {
    engine::AdNetwork* ads = nullptr;
    engine::PushService* push = nullptr;
    OfferwallSdks offerwalls;
};

/// Owns the ad manager, the offerwall manager and the push manager for the run and gives the
/// ad manager what it asks of Main, the game root, the exit popup and the connection manager.
class Advertising {
public:
    Advertising(Main& main, const DeviceServices& services);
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

/// The advertising part of the state dump: banner, ad mask, house ad, full-screen ad,
/// cross-promotion popup, charge popup and push.
[[nodiscard]] nlohmann::json dumpAdvertising(const Main& main);

}  // namespace petalia
