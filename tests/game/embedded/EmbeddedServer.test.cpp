// The online client against the real reference server, run as the game runs it: in-process on
// a loopback port with its SQLite file in the data folder, reached through the curl client.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/backend/sdl/CurlHttpClient.h"
#include "game/embedded/EmbeddedServer.h"
#include "game/net/IdentityFiles.h"
#include "game/net/SaveRecord.h"
#include "server/Settings.h"
#include "tests/game/net/NetWorld.h"

namespace petalia::testing {
namespace {

const server::StartingValues kStart;

// The real client, except that it can lose the answer of the next save on its way back, as a
// connection dropped after the server took the request does.
class LosingHttpClient final : public engine::HttpClient {
public:
    engine::HttpRequestId send(engine::HttpRequest request, engine::HttpCallback onDone) override {
        if (!loseNextSaveAnswer || sentEnvelope(request)["info"]["flag"] != "save") {
            return curl.send(std::move(request), std::move(onDone));
        }
        loseNextSaveAnswer = false;
        return curl.send(std::move(request), [onDone = std::move(onDone)](const engine::HttpResponse& response) {
            engine::HttpResponse lost;
            lost.id = response.id;
            lost.error = engine::HttpError::Failed;
            lost.errorText = "connection reset";
            onDone(lost);
        });
    }
    void cancel(engine::HttpRequestId id) override { curl.cancel(id); }
    void poll() override { curl.poll(); }
    [[nodiscard]] std::size_t pending() const override { return curl.pending(); }

    engine::CurlHttpClient curl;
    bool loseNextSaveAnswer = false;
};

// One run of the game's online side on a data folder.
class GameRun {
public:
    GameRun(const std::filesystem::path& folder, const std::string& address) : world(&http) {
        world.platform.device = "unused";
        storage = std::make_unique<engine::FileStorage>(folder);
        connectTo(address);
        world.connect.setGame(&world.day);
        world.connect.setHost(&world.host);
        Main::DEVICE_ID = "embedded-test-device";
    }

    /// Points the client at the server's address (a restarted server has a new port).
    void connectTo(const std::string& address) {
        ConnectServices services;
        services.http = &http;
        services.platform = &world.platform;
        services.storage = storage.get();
        services.juggler = &world.juggler;
        services.random = &world.random;
        services.addresses = {address, address, kAddresses.store};
        world.connect.setServices(services);
    }

    /// Runs frames in real time until `done` holds or 15 s have passed.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        auto last = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = std::chrono::steady_clock::now();
            http.poll();
            world.juggler.advanceTime(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }
    bool called(const std::string& call) {
        return runUntil([&] { return world.host.called(call) || !world.host.popups.empty(); }) && world.host.called(call);
    }
    /// Runs until the handler of `count` answers has run (or a message shows).
    bool answered(std::size_t count) {
        const auto done = [&] { return world.answers.calls.size() >= count; };
        return runUntil([&] { return done() || !world.host.popups.empty(); }) && done();
    }

    /// The start chain up to a touchable title, then the start touch up to the shop.
    void startToShop() {
        world.connect.chkVersion();
        ASSERT_TRUE(called("titleReady")) << ::testing::PrintToString(world.host.calls);
        if (world.connect.getCustno().empty()) {
            world.connect.startConn(action::UserState{});
        } else {
            world.connect.startConn(action::Load{});
        }
        ASSERT_TRUE(called("openShop")) << ::testing::PrintToString(world.host.calls);
    }

    /// Ends a day as the result popup does: the purse moves on and "save" goes with the day's gold.
    void saveDay(int dayGold, int dayExp) {
        world.day.setExp(world.day.getExp() + dayExp);
        world.day.setGold(world.day.getGold() + dayGold);
        world.connect.startConn(action::Save{dayGold});
        ASSERT_TRUE(runUntil([&] { return !world.connect.inFlight(); }));
    }

    LosingHttpClient http;
    NetWorld world;
    std::unique_ptr<engine::FileStorage> storage;
};

TEST(EmbeddedServer, ANewPlayerThenAReturningOneThenTheServerDown) {
    TempFolder data;
    auto started = EmbeddedServer::start(data.path(), "", "embedded-test-device", {});
    ASSERT_TRUE(started.server) << started.error;
    const std::string address = started.server->address();
    EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "server" / "petalia.db"));

    std::string custno;
    {
        GameRun first(data.path(), address);
        first.startToShop();
        custno = first.world.connect.getCustno();
        EXPECT_EQ(custno.size(), 10u);
        EXPECT_EQ(first.storage->readRecord(kIdentityFileName).text, custno);
        EXPECT_TRUE(isPlayerKey(first.storage->readRecord(kPlayerKeyFileName).text)) << "the server issued a key";
        ShopDay& purse = first.world.day;
        EXPECT_EQ(purse.getLevel(), kStart.level);
        EXPECT_EQ(purse.getGold(), kStart.gold);
        EXPECT_EQ(purse.getRuby(), kStart.ruby);
        EXPECT_EQ(purse.getVolume1(), kStart.volume1);
        EXPECT_EQ(purse.getVolume2(), kStart.volume2);
        EXPECT_EQ(purse.getVolume3(), kStart.volume3);
        EXPECT_EQ(first.world.plants.getSaveData(), std::string(PlantMgr::STARTER_PLANTS));

        // A day's sales, saved.
        purse.setExp(40);
        purse.setGold(kStart.gold + 250);
        first.world.connect.startConn(action::Save{250});
        ASSERT_TRUE(first.runUntil([&] { return !first.world.connect.inFlight(); }));
        EXPECT_TRUE(first.world.host.popups.empty()) << first.world.host.popups.front();
    }
    {
        GameRun second(data.path(), address);
        EXPECT_EQ(second.world.connect.getCustno(), custno);
        second.startToShop();
        EXPECT_EQ(second.world.connect.getCustno(), custno);
        EXPECT_EQ(second.world.day.getGold(), kStart.gold + 250);
        EXPECT_EQ(second.world.day.getExp(), 40);
        EXPECT_EQ(second.world.day.getBest(), 250);
        EXPECT_TRUE(second.world.host.called("titleReady"));
    }
    {  // A damaged identity file: kept aside, and the device's "ustate" brings the number back.
        ASSERT_TRUE(engine::FileStorage(data.path()).writeBytes(kIdentityFileName, std::string("\x00\x09" "12", 4)));
        GameRun third(data.path(), address);
        EXPECT_EQ(third.world.connect.getCustno(), "");
        third.startToShop();
        EXPECT_EQ(third.world.connect.getCustno(), custno);
        EXPECT_EQ(third.world.day.getGold(), kStart.gold + 250);
        EXPECT_TRUE(std::filesystem::exists(data.path() / (std::string(kIdentityFileName) + ".damaged")));
    }

    started.server->stop();
    GameRun down(data.path(), address);
    down.world.connect.chkVersion();
    ASSERT_TRUE(down.runUntil([&] { return !down.world.host.popups.empty(); }));
    EXPECT_EQ(down.world.host.popups, std::vector<std::string>{"conn_err"});
    EXPECT_FALSE(down.world.host.called("titleReady"));
}

TEST(EmbeddedServer, ASecondGameOnTheSameFolderIsTurnedAway) {
    TempFolder data;
    auto first = EmbeddedServer::start(data.path(), "", "device", {});
    ASSERT_TRUE(first.server) << first.error;
    auto second = EmbeddedServer::start(data.path(), "", "device", {});
    EXPECT_FALSE(second.server);
    EXPECT_NE(second.error.find("in use by another Petalia game (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << second.error;
    first.server->stop();
    auto third = EmbeddedServer::start(data.path(), "", "device", {});
    EXPECT_TRUE(third.server) << "the lock goes with the server: " << third.error;
}

// The server goes down at the end of day 1 and of day 3. Day 1 reaches it ahead of day 2's save in
// the same run, day 3 ahead of the load of the next run; the embedded server credits days that
// follow each other within seconds.
TEST(EmbeddedServer, DaysSavedWhileTheServerIsDownReachItFirstWhenItIsBack) {
    TempFolder data;
    auto server = EmbeddedServer::start(data.path(), "", "embedded-test-device", {});
    ASSERT_TRUE(server.server) << server.error;
    const std::filesystem::path record = data.path() / kSaveRecordFileName;
    {
        GameRun run(data.path(), server.server->address());
        run.startToShop();
        server.server->stop();
        run.saveDay(250, 40);
        EXPECT_EQ(run.world.host.popups, std::vector<std::string>{"conn_resave"});
        EXPECT_TRUE(std::filesystem::exists(record));

        server = EmbeddedServer::start(data.path(), "", "embedded-test-device", {});
        ASSERT_TRUE(server.server) << server.error;
        run.connectTo(server.server->address());
        run.saveDay(300, 30);
        EXPECT_EQ(run.world.host.popups.size(), 1u) << ::testing::PrintToString(run.world.host.popups);
        EXPECT_FALSE(std::filesystem::exists(record));

        server.server->stop();
        run.saveDay(200, 20);
        EXPECT_EQ(run.world.host.popups.back(), "conn_resave");
        EXPECT_TRUE(std::filesystem::exists(record));
    }
    server = EmbeddedServer::start(data.path(), "", "embedded-test-device", {});
    ASSERT_TRUE(server.server) << server.error;
    GameRun next(data.path(), server.server->address());
    next.startToShop();
    EXPECT_EQ(next.world.day.getGold(), kStart.gold + 250 + 300 + 200);
    EXPECT_EQ(next.world.day.getExp(), 40 + 30 + 20);
    EXPECT_EQ(next.world.day.getBest(), 300);
    EXPECT_FALSE(std::filesystem::exists(record));
}

// The server took the save but its answer was lost; the next run sends it again after a restart
// of the server too, and the day counts once.
TEST(EmbeddedServer, ASaveWhoseAnswerWasLostIsCreditedOnce) {
    TempFolder data;
    auto server = EmbeddedServer::start(data.path(), "", "embedded-test-device", {});
    ASSERT_TRUE(server.server) << server.error;
    {
        GameRun run(data.path(), server.server->address());
        run.startToShop();
        run.http.loseNextSaveAnswer = true;
        run.saveDay(250, 40);
        EXPECT_EQ(run.world.host.popups, std::vector<std::string>{"conn_resave"});
    }
    server.server->stop();
    server = EmbeddedServer::start(data.path(), "", "embedded-test-device", {});
    ASSERT_TRUE(server.server) << server.error;
    GameRun next(data.path(), server.server->address());
    next.startToShop();
    EXPECT_TRUE(next.world.host.popups.empty()) << "the server answered the resent save as taken";
    EXPECT_FALSE(std::filesystem::exists(data.path() / kSaveRecordFileName));
    EXPECT_EQ(next.world.day.getGold(), kStart.gold + 250);
    EXPECT_EQ(next.world.day.getExp(), 40);
    EXPECT_EQ(next.world.day.getBest(), 250);
}

void writeText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(EmbeddedServer, AScenarioGivesThePlayerItsValuesBeforeTheStartChain) {
    TempFolder data;
    const std::string flower = "A1,3,4,3,100,1@B1,1,1,7,0,10";
    const std::filesystem::path scenario = data.path() / "scenario.json";
    writeText(scenario, Json{{"level", 12}, {"exp", 5000}, {"gold", 123456}, {"ruby", 77}, {"flower", flower},
                             {"volume1", 9}, {"volume2", 8}, {"volume3", 7}}
                            .dump());
    std::string custno;
    {  // A new device: a shop is made for it with the scenario's values.
        auto started = EmbeddedServer::start(data.path(), "", "embedded-test-device", scenario);
        ASSERT_TRUE(started.server) << started.error;
        GameRun run(data.path(), started.server->address());
        run.startToShop();
        custno = run.world.connect.getCustno();
        EXPECT_EQ(run.world.day.getLevel(), 12);
        EXPECT_EQ(run.world.day.getExp(), 5000);
        EXPECT_EQ(run.world.day.getGold(), 123456);
        EXPECT_EQ(run.world.day.getRuby(), 77);
        EXPECT_EQ(run.world.day.getVolume3(), 7);
        EXPECT_EQ(run.world.plants.getSaveData(), flower);
        EXPECT_EQ(run.world.items.getSaveData(), std::string(ItemMgr::START_ITEMS));

        // The server draws the adopted plant and the strengthening's outcome.
        run.world.connect.startConn(action::RandPlant{"G", 5000}, run.world.answers.adoption());
        ASSERT_TRUE(run.answered(1)) << ::testing::PrintToString(run.world.host.popups);
        const action::RandPlant::Result adopted = run.world.answers.adoptions.back();
        EXPECT_EQ(adopted.errcode, "TRUE");
        ASSERT_TRUE(adopted.drawn);
        EXPECT_EQ(run.world.day.getGold(), 123456 - 5000);
        ASSERT_EQ(run.world.plants.getAllItem().size(), 3u);
        EXPECT_EQ(run.world.plants.getAllItem().back()->code(), adopted.drawn->code);
        EXPECT_EQ(run.world.plants.getAllItem().back()->grade, adopted.drawn->grade);

        const int levelBefore = run.world.plants.getItem(0)->level;
        run.world.connect.startConn(action::StrongPlant{0, true}, run.world.answers.strengthening());
        ASSERT_TRUE(run.answered(2)) << ::testing::PrintToString(run.world.host.popups);
        const action::StrongPlant::Result strengthened = run.world.answers.strengthenings.back();
        EXPECT_EQ(strengthened.errcode, "TRUE");
        ASSERT_TRUE(strengthened.outcome);
        EXPECT_TRUE(strengthened.outcome->success) << "the tonic makes it sure";
        EXPECT_EQ(run.world.day.getRuby(), 77 - 5);
        EXPECT_EQ(run.world.plants.getItem(strengthened.outcome->index)->level, levelBefore + 1);
    }
    {  // A returning player, named by the identity file: only the members given change.
        writeText(scenario, R"({"gold": 10})");
        auto started = EmbeddedServer::start(data.path(), custno, "another-device", scenario);
        ASSERT_TRUE(started.server) << started.error;
        GameRun run(data.path(), started.server->address());
        run.startToShop();
        EXPECT_EQ(run.world.connect.getCustno(), custno);
        EXPECT_EQ(run.world.day.getGold(), 10);
        EXPECT_EQ(run.world.day.getRuby(), 77 - 5 + server::RewardAmounts{}.attendRuby) << "and the day's attendance";
    }
}

TEST(EmbeddedServer, StartOnlineChoosesTheServersAndRefusesBadInput) {
    TempFolder data;
    const engine::FileStorage storage(data.path());
    const auto env = [&](std::string_view name) -> std::optional<std::string> {
        if (name == "XDG_CONFIG_HOME") return (data.path() / "config").string();
        return std::nullopt;
    };
    {  // Neither address: the game's own server for both.
        OnlineStart online = startOnline({}, storage, "device", std::nullopt, env);
        ASSERT_TRUE(online.server) << online.error;
        EXPECT_EQ(online.addresses.portal, online.server->address());
        EXPECT_EQ(online.addresses.data, online.server->address());
        EXPECT_EQ(runAddresses().data, online.server->address());
        EXPECT_EQ(online.addresses.store, kDefaultStoreUrl);
    }
    std::filesystem::create_directories(data.path() / "config" / "petalia");
    writeText(data.path() / "config" / "petalia" / "settings.json",
              "{\"portal\": \"https://portal.example/\",\n \"data\": \"https://data.example\",\n \"store\": 5}");
    {  // Both from the settings file: no server of its own; the bad member is reported.
        OnlineStart online = startOnline({}, storage, "device", std::nullopt, env);
        EXPECT_FALSE(online.server);
        EXPECT_EQ(online.addresses.portal, "https://portal.example");
        EXPECT_EQ(online.addresses.data, "https://data.example");
        EXPECT_EQ(online.addresses.store, kDefaultStoreUrl);
        ASSERT_EQ(online.notes.size(), 1u);
        EXPECT_NE(online.notes[0].find("\"store\""), std::string::npos);
    }
    {  // A flag over the file.
        ServerFlags flags;
        flags.data = "http://127.0.0.1:9";
        OnlineStart online = startOnline(flags, storage, "device", std::nullopt, env);
        EXPECT_EQ(online.addresses.data, "http://127.0.0.1:9");
        EXPECT_EQ(online.addresses.portal, "https://portal.example");
    }
    {  // A scenario with outside servers.
        ServerFlags flags;
        flags.scenario = (data.path() / "s.json").string();
        OnlineStart online = startOnline(flags, storage, "device", std::nullopt, env);
        EXPECT_EQ(online.exitCode, 2);
        EXPECT_NE(online.error.find("--scenario"), std::string::npos);
    }
    std::filesystem::remove(data.path() / "config" / "petalia" / "settings.json");
    {  // A bad scenario file: exit 2, nothing started.
        writeText(data.path() / "s.json", "{\"gold\": -5}");
        ServerFlags flags;
        flags.scenario = (data.path() / "s.json").string();
        OnlineStart online = startOnline(flags, storage, "device", std::nullopt, env);
        EXPECT_FALSE(online.server);
        EXPECT_EQ(online.exitCode, 2);
        EXPECT_NE(online.error.find("s.json"), std::string::npos) << online.error;
        EXPECT_NE(online.error.find("\"gold\""), std::string::npos) << online.error;
        EXPECT_EQ(checkScenarioFile(data.path() / "s.json"), online.error);
    }
}

}  // namespace
}  // namespace petalia::testing
