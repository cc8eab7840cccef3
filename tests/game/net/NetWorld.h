#pragma once
// A world for the online client's tests: the managers it talks to, a recording host, a fake
// HTTP client whose requests the test answers, and a private storage folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Juggler.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/headless/FakePlatformServices.h"
#include "engine/platform/Random.h"
#include "game/Main.h"
#include "game/manager/EvtMgr.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/day/ShopDay.h"
#include "engine/display/DisplayObjectContainer.h"

namespace petalia::testing {

using Json = nlohmann::json;

class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        _path = std::filesystem::temp_directory_path() /
                ("petalia-net-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Every call the client made on the screens, in order.
class RecordingHost final : public ConnectHost {
public:
    void showLoading() override { calls.push_back("showLoading"); ++loadingDepth; }
    void hideLoading() override { calls.push_back("hideLoading"); loadingDepth = 0; }
    void showPopup(const std::string& type) override {
        calls.push_back("popup:" + type);
        popups.push_back(type);
    }
    void showNewerVersion(double version) override {
        showPopup("ver_err");
        newerVersion = version;
    }
    void titleReady() override { calls.push_back("titleReady"); }
    void openShop() override { calls.push_back("openShop"); }
    void shopSaved() override { calls.push_back("shopSaved"); }
    void playSound(int id) override { calls.push_back("sound:" + std::to_string(id)); }

    [[nodiscard]] bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::vector<std::string> calls;
    std::vector<std::string> popups;
    double newerVersion = 0;
    int loadingDepth = 0;
};

/// The answers handed to the handlers the tests give with their requests, in order.
struct Answers {
    std::vector<std::string> calls;
    std::vector<action::RandPlant::Result> adoptions;
    std::vector<action::StrongPlant::Result> strengthenings;
    std::vector<action::AddSlot::Result> slots;

    action::Completion<action::RandPlant> adoption() {
        return [this](const action::RandPlant::Result& answer) {
            calls.emplace_back(action::RandPlant::kType);
            adoptions.push_back(answer);
        };
    }
    action::Completion<action::StrongPlant> strengthening() {
        return [this](const action::StrongPlant::Result& answer) {
            calls.emplace_back(action::StrongPlant::kType);
            strengthenings.push_back(answer);
        };
    }
    action::Completion<action::AddSlot> slot() {
        return [this](const action::AddSlot::Result& answer) {
            calls.emplace_back(action::AddSlot::kType);
            slots.push_back(answer);
        };
    }
};

/// Starts the action of this name with empty arguments (the gold exchange with box 1), for the
/// tests that run every action through the same steps.
inline void startByName(ConnectMgr& connect, const std::string& type) {
    using Board = action::Ranking::Board;
    if (type == "evt") connect.startConn(action::Events{});
    if (type == "attend") connect.startConn(action::Attend{});
    if (type == "ustate") connect.startConn(action::UserState{});
    if (type == "init") connect.startConn(action::Init{});
    if (type == "load") connect.startConn(action::Load{});
    if (type == "invite") connect.startConn(action::Invite{});
    if (type == "rubyinfo") connect.startConn(action::RubyInfo{});
    if (type == "save") connect.startConn(action::Save{});
    if (type == "ssave") connect.startConn(action::ShopSave{});
    if (type == "flowerSave") connect.startConn(action::FlowerSave{});
    if (type == "setNick") connect.startConn(action::SetNick{});
    if (type == "addSlot") connect.startConn(action::AddSlot{});
    if (type == "randPlant") connect.startConn(action::RandPlant{});
    if (type == "strongPlant") connect.startConn(action::StrongPlant{});
    if (type == "week") connect.startConn(action::Ranking{Board::Week});
    if (type == "total") connect.startConn(action::Ranking{Board::Total});
    if (type == "gold") connect.connCharge("gold", 1);
    EXPECT_EQ(connect.connType(), type) << "no action of this name";
}

/// Decodes one application/x-www-form-urlencoded value.
inline std::string formDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// The envelope a request sent, from its form body "myObject=...".
inline Json sentEnvelope(const engine::HttpRequest& request) {
    const std::string prefix = "myObject=";
    if (request.body.rfind(prefix, 0) != 0) return nullptr;
    return Json::parse(formDecode(request.body.substr(prefix.size())), nullptr, false);
}

inline const ServerAddresses kAddresses{"http://portal.test", "http://data.test", "https://store.test/petalia"};

/// The managers the client reaches, and the client itself, on fakes.
class NetWorld {
public:
    explicit NetWorld(engine::HttpClient* http = nullptr)
        : platform(folder.path()), events([this] { return runMs; }, [this](std::int64_t) { return zoneSeconds; }) {
        Main::DEVICE_ID = "device-1";
        Main::LANG = "en";
        Main::AD_ID = "ad-1";
        Main::GAME_VERSION = 1;
        items.init();
        plants.init();
        httpClient = http != nullptr ? http : &fakeHttp;
    }
    ~NetWorld() {
        Main::DEVICE_ID.clear();
        Main::LANG = "en";
        Main::AD_ID.clear();
    }

    /// Hands the services over and reads the files, as the game does at start-up.
    void start() {
        ConnectServices services;
        services.http = httpClient;
        services.platform = &platform;
        services.storage = &platform.storage();
        services.juggler = &juggler;
        services.random = &random;
        services.addresses = kAddresses;
        connect.setServices(services);
        connect.setGame(&day);
        connect.setHost(&host);
    }

    [[nodiscard]] const engine::HttpRequest& lastRequest() const { return fakeHttp.lastRequest().request; }
    [[nodiscard]] Json lastEnvelope() const { return sentEnvelope(lastRequest()); }
    [[nodiscard]] std::size_t requestCount() const { return fakeHttp.requests().size(); }

    /// Answers the last request with `body` and delivers it.
    void answer(const Json& body, int status = 200) { answerText(body.dump(), status); }
    void answerText(const std::string& body, int status = 200) {
        fakeHttp.respond(fakeHttp.lastRequest().id, status, body);
        fakeHttp.poll();
    }
    void failTransport(engine::HttpError error = engine::HttpError::ConnectionFailed) {
        fakeHttp.fail(fakeHttp.lastRequest().id, error, "refused");
        fakeHttp.poll();
    }
    /// Moves the game's time on, as frames do.
    void advance(double seconds) {
        juggler.advanceTime(seconds);
        fakeHttp.poll();
    }

    TempFolder folder;
    engine::FakeHttpClient fakeHttp;
    engine::HttpClient* httpClient = nullptr;
    engine::FakePlatformServices platform;
    engine::Juggler juggler;
    engine::ScriptedRandom random{{}, 0.5};
    std::int64_t runMs = 0;
    std::int64_t zoneSeconds = 0;
    ItemMgr items;
    PlantMgr plants;
    EvtMgr events;
    engine::Sprite floorLayer;
    ShopDay day{floorLayer};
    RecordingHost host;
    Answers answers;
    ConnectMgr connect;
};

/// An answer as the server writes it.
inline Json serverAnswer(const std::string& errcode, Json result = Json::object(), Json extraInfo = Json::object()) {
    Json info = {{"errcode", errcode}};
    for (auto& [key, value] : extraInfo.items()) info[key] = value;
    return {{"info", info}, {"result", result}};
}

}  // namespace petalia::testing
