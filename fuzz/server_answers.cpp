// Feeds arbitrary answer bodies to the online client for every action it starts: whatever the
// server sends, the client must not crash, must end the request and must not start a second
// answer's work. The first byte picks the action; a fresh world serves each input.
#include "engine/anim/Juggler.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/Storage.h"
#include "game/manager/EvtMgr.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/day/ShopDay.h"
#include "engine/display/DisplayObjectContainer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using petalia::ConnectMgr;

class ScriptedHttp final : public engine::HttpClient {
public:
    engine::HttpRequestId send(engine::HttpRequest request, engine::HttpCallback onDone) override {
        (void)request;
        callbacks.push_back(std::move(onDone));
        return callbacks.size();
    }
    void cancel(engine::HttpRequestId /*id*/) override {}
    void poll() override {}
    [[nodiscard]] std::size_t pending() const override { return 0; }
    std::vector<engine::HttpCallback> callbacks;
};

class SilentHost final : public petalia::ConnectHost {
public:
    void showLoading() override {}
    void hideLoading() override {}
    void showPopup(const std::string& /*type*/, const std::any& /*data*/) override { ++popups; }
    void titleReady() override {}
    void openShop() override {}
    void shopSaved() override {}
    void completeConn(const std::string& /*type*/, const nlohmann::json& result) override {
        if (!result.is_object()) std::abort();
    }
    void playSound(int /*id*/) override {}
    int popups = 0;
};

constexpr std::array<const char*, 18> kTypes{"verchk", "gold", "evt", "attend", "ustate", "init", "load", "invite",
                                             "rubyinfo", "save", "ssave", "flowerSave", "setNick", "addSlot",
                                             "randPlant", "strongPlant", "week", "total"};

const engine::FileStorage& scratchStorage() {
    static const engine::FileStorage storage(std::filesystem::temp_directory_path() / "petalia-fuzz-answers");
    return storage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string type = kTypes[data[0] % kTypes.size()];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    petalia::ItemMgr items;
    petalia::PlantMgr plants;
    petalia::EvtMgr events([] { return std::int64_t{0}; }, [](std::int64_t) { return std::int64_t{0}; });
    engine::Sprite floorLayer;
    petalia::ShopDay day{floorLayer};
    ScriptedHttp http;
    engine::Juggler juggler;
    engine::ScriptedRandom random({}, 0.5);
    SilentHost host;
    ConnectMgr connect;
    petalia::ConnectServices services;
    services.http = &http;
    services.storage = &scratchStorage();
    services.juggler = &juggler;
    services.random = &random;
    services.addresses = {"http://portal.test", "http://data.test", "http://store.test"};
    connect.setServices(services);
    connect.setGame(&day);
    connect.setHost(&host);

    if (type == "verchk") {
        connect.chkVersion();
    } else if (type == "gold") {
        connect.connCharge("gold", 2);
    } else {
        connect.startConn(type);
    }
    engine::HttpResponse response;
    response.id = 1;
    response.status = 200;
    response.body = body;
    http.callbacks.at(0)(response);
    // A second delivery of the same answer is never applied.
    const int popups = host.popups;
    const std::size_t sent = http.callbacks.size();
    http.callbacks.at(0)(response);
    if (host.popups != popups || http.callbacks.size() != sent) std::abort();
    return 0;
}
