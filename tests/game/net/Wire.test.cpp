// The game and the server spell the wire once: every request the game builds is one the
// server's reader takes, and every answer the server writes is one the game applies.
#include <gtest/gtest.h>

#include "protocol/Wire.h"
#include "server/Envelope.h"
#include "server/GameService.h"
#include "server/SqliteStore.h"
#include "tests/game/net/NetWorld.h"

namespace petalia::testing {
namespace {

TEST(Wire, EveryActionFlagNamesOneAction) {
    for (int k = 0; k <= static_cast<int>(protocol::Action::Charge); ++k) {
        const auto action = static_cast<protocol::Action>(k);
        const std::string_view flag = protocol::flagOf(action);
        ASSERT_FALSE(flag.empty()) << k;
        EXPECT_EQ(protocol::actionOfFlag(flag), action) << flag;
    }
    EXPECT_FALSE(protocol::actionOfFlag(protocol::flag::kVersion)) << "the version check is not a game action";
    EXPECT_FALSE(protocol::actionOfFlag("ssave")) << "the shop-mode save travels as a save";
}

// The real game service behind the client's fake transport: each request the client posts is
// handed to the service as it arrived, and the service's answer goes back.
class ServedWorld {
public:
    ServedWorld() : store((folder.path() / "petalia.db").string()), service(store, clock, settings, folder.path()) {
        world.start();
    }

    /// Answers every request until none is in flight; the server's error codes, in order.
    std::vector<std::string> serve() {
        std::vector<std::string> codes;
        while (world.connect.inFlight()) {
            const auto& pending = world.fakeHttp.lastRequest();
            EXPECT_EQ(pending.request.url.rfind(kAddresses.data + protocol::path::kActions, 0), 0u) << pending.request.url;
            const Json envelope = sentEnvelope(pending.request);
            EXPECT_TRUE(server::parseEnvelope(envelope.dump())) << envelope.dump();
            const std::string answer = service.gameActionText(envelope.dump(), "127.0.0.1");
            codes.push_back(Json::parse(answer)[protocol::envelope::kInfo].value(protocol::info::kErrcode, ""));
            world.fakeHttp.respond(pending.id, 200, answer);
            world.fakeHttp.poll();
        }
        return codes;
    }

    TempFolder folder;
    NetWorld world;
    server::SqliteStore store;
    server::ServerClock clock{[] { return std::int64_t{1'700'000'000}; }};
    server::SettingsHolder settings{server::Settings{}};
    server::GameService service;
};

TEST(Wire, TheServerTakesEveryRequestTheGameBuildsAndTheGameAppliesItsAnswers) {
    ServedWorld served;
    NetWorld& world = served.world;
    // A new player: "ustate", then "init" and "load" follow by themselves.
    world.connect.startConn(action::UserState{"rose"});
    EXPECT_EQ(served.serve(), (std::vector<std::string>{"TRUE", "TRUE", "TRUE"}));
    ASSERT_TRUE(world.host.called("openShop"));
    ASSERT_FALSE(world.connect.getCustno().empty());
    ASSERT_TRUE(world.connect.hasPlayerKey());

    struct Step {
        std::string type;
        std::function<void()> start;
    };
    using Board = action::Ranking::Board;
    ConnectMgr& connect = world.connect;
    const std::vector<Step> steps{
        {"evt", [&] { connect.startConn(action::Events{}); }},
        {"save", [&] { connect.startConn(action::Save{0}); }},
        {"ssave", [&] { connect.startConn(action::ShopSave{}); }},
        {"flowerSave", [&] { connect.startConn(action::FlowerSave{}); }},
        {"setNick", [&] { connect.startConn(action::SetNick{"tulip"}); }},
        {"randPlant", [&] { connect.startConn(action::RandPlant{"G", 5000}, world.answers.adoption()); }},
        {"strongPlant", [&] { connect.startConn(action::StrongPlant{0, false}, world.answers.strengthening()); }},
        {"addSlot", [&] { connect.startConn(action::AddSlot{1, 20}, world.answers.slot()); }},
        {"week", [&] { connect.startConn(action::Ranking{Board::Week}); }},
        {"total", [&] { connect.startConn(action::Ranking{Board::Total}); }},
        {"rubyinfo", [&] { connect.startConn(action::RubyInfo{}); }},
        {"gold", [&] { connect.connCharge("gold", 1); }},
    };
    for (const Step& step : steps) {
        step.start();
        const std::vector<std::string> codes = served.serve();
        ASSERT_FALSE(codes.empty()) << step.type;
        // Carried out, or refused for the player's purse, never for the request's form.
        for (const std::string& code : codes) {
            EXPECT_NE(code, protocol::errcode::kBadRequest) << step.type;
            EXPECT_NE(code, protocol::errcode::kUnknownAction) << step.type;
            EXPECT_NE(code, protocol::errcode::kBadKey) << step.type;
        }
        EXPECT_FALSE(connect.inFlight()) << step.type;
    }
    EXPECT_EQ(world.connect.getNick(), "tulip");
    EXPECT_TRUE(world.host.called("shopSaved"));
    // Each purchase came back to the handler given with it, parsed.
    EXPECT_EQ(world.answers.calls, (std::vector<std::string>{"randPlant", "strongPlant", "addSlot"}));
    // The purse and the plants are the server's.
    const auto stored = served.store.loadPlayer(world.connect.getCustno());
    ASSERT_TRUE(stored);
    EXPECT_EQ(world.day.getRuby(), stored->ruby);
    EXPECT_EQ(world.day.getGold(), stored->gold);
    EXPECT_EQ(world.day.getVolume1(), stored->volume1);
    EXPECT_EQ(world.plants.getSaveData(), stored->flower);
    const std::vector<std::string> fine{"end_charge", "link_rubycharge"};
    for (const std::string& popup : world.host.popups) {
        EXPECT_NE(std::find(fine.begin(), fine.end(), popup), fine.end()) << "unexpected message " << popup;
    }
}

}  // namespace
}  // namespace petalia::testing
