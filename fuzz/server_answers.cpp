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
    void showPopup(const std::string& /*type*/) override { ++popups; }
    void showNewerVersion(double /*version*/) override { ++popups; }
    void titleReady() override {}
    void openShop() override {}
    void shopSaved() override {}
    void playSound(int /*id*/) override {}
    int popups = 0;
};

// The version check, the gold exchange and the sixteen game actions.
constexpr std::uint8_t kRequestKinds = 18;

const engine::FileStorage& scratchStorage() {
    static const engine::FileStorage storage(std::filesystem::temp_directory_path() / "petalia-fuzz-answers");
    return storage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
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

    // The handler given with the request runs at most once, for the first delivery only.
    int handled = 0;
    const auto count = [&handled](const auto& /*result*/) { ++handled; };
    using petalia::action::Ranking;
    namespace action = petalia::action;
    switch (data[0] % kRequestKinds) {
        case 0: connect.chkVersion(); break;
        case 1: connect.startConn(action::Charge{2}, count); break;
        case 2: connect.startConn(action::Events{}, count); break;
        case 3: connect.startConn(action::Attend{}, count); break;
        case 4: connect.startConn(action::UserState{}, count); break;
        case 5: connect.startConn(action::Init{}, count); break;
        case 6: connect.startConn(action::Load{}, count); break;
        case 7: connect.startConn(action::Invite{}, count); break;
        case 8: connect.startConn(action::RubyInfo{}, count); break;
        case 9: connect.startConn(action::Save{}, count); break;
        case 10: connect.startConn(action::ShopSave{}, count); break;
        case 11: connect.startConn(action::FlowerSave{}, count); break;
        case 12: connect.startConn(action::SetNick{"rose"}, count); break;
        case 13: connect.startConn(action::AddSlot{1, 20}, count); break;
        case 14: connect.startConn(action::RandPlant{"G", 5000}, count); break;
        case 15: connect.startConn(action::StrongPlant{0, true}, count); break;
        case 16: connect.startConn(Ranking{Ranking::Board::Week}, count); break;
        default: connect.startConn(Ranking{Ranking::Board::Total}, count); break;
    }
    engine::HttpResponse response;
    response.id = 1;
    response.status = 200;
    response.body = body;
    http.callbacks.at(0)(response);
    // A second delivery of the same answer is never applied.
    const int handledFirst = handled;
    const int popups = host.popups;
    const std::size_t sent = http.callbacks.size();
    http.callbacks.at(0)(response);
    if (host.popups != popups || http.callbacks.size() != sent || handled != handledFirst || handled > 1) std::abort();
    return 0;
}
