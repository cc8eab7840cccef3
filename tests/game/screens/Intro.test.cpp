/*
 * Drives the title screen through a fake network in which the test answers each request by hand.
 * The start-up requests go out one after another, and once they are through a touch on the
 * background sends the load. Since the helpers answer the newest request, they have to be called
 * in the order in which the game sends. The tests check when a touch counts, what a failed request
 * leaves usable, and how the sign moves.
 */
#include "game/screens/Intro.h"

#include <gtest/gtest.h>

#include "tests/game/ShellWorld.h"
#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/net/ServerSettings.h"
#include "game/ui/PopMsg.h"

namespace {

using Json = nlohmann::json;

// Wraps a result the way the game expects it from the server. Despite its name, "errcode" holds
// "TRUE" on an answer that succeeds; it is written last, over any value in `info`.
Json answer(Json result, Json info = Json::object()) {
    info["errcode"] = "TRUE";
    return {{"info", info}, {"result", result}};
}

/// The title of a returning player, its start-up requests answered by the test.
class IntroTest : public ::testing::Test {
protected:
    IntroTest() {
        // The addresses are shared by the whole program, so they are set before init() sends
        // anything and emptied again in the destructor.
        petalia::setRunAddresses({"http://portal.test", "http://data.test", "http://store.test"});
        // Written before the game is built, so that the title finds a known player and a touch
        // loads.
        EXPECT_TRUE(world.storage.writeRecord("com.kesto.Petalia.data", "1234567890"));
        game = world.app.stage().addChild(std::make_unique<petalia::Game>());
        game->setMain(nullptr);
        // Sends the version check, so a test begins with one request waiting.
        game->init();
    }
    ~IntroTest() override { petalia::setRunAddresses({}); }

    void respond(const Json& body) {
        world.http.respond(world.http.lastRequest().id, 200, body.dump());
        deliver();
    }
    void failLast() {
        world.http.fail(world.http.lastRequest().id, engine::HttpError::ConnectionFailed);
        deliver();
    }
    /// Answers arrive between frames, as the program delivers them.
    void deliver() {
        world.http.poll();
        world.app.step();
    }
    void tapBackground() { world.app.tap(100.0f, 300.0f); }
    [[nodiscard]] std::size_t requests() const { return world.http.requests().size(); }
    /// Answers the version check, "evt" (with `events`) and "attend".
    void passStartUp(Json events = Json::array()) {
        // The order matters: each answer lets the next request go out, and respond() goes to the
        // latest one.
        respond(answer({{"version", 1.0}}));
        respond(answer(events, {{"svrtime", 1714521600}}));
        respond(answer(Json::object()));
    }

    petalia::testing::ShellWorld world{"intro"};
    // Owned by the stage inside `world`; this is only a way to reach it.
    petalia::Game* game = nullptr;
};

TEST_F(IntroTest, ATouchBeforeTheStartUpRequestsAreThroughDoesNothing) {
    ASSERT_EQ(requests(), 1u) << "the version check";
    tapBackground();
    EXPECT_EQ(requests(), 1u);
    EXPECT_FALSE(game->intro()->isTouchable());

    passStartUp();
    ASSERT_TRUE(game->intro()->isTouchable());
    EXPECT_TRUE(game->intro()->touchStart()->visible());
    const std::size_t before = requests();
    tapBackground();
    ASSERT_EQ(requests(), before + 1);
    EXPECT_NE(world.http.lastRequest().request.body.find("load"), std::string::npos) << "a known player loads";
}

TEST_F(IntroTest, AFailedLoadLeavesTheTitleUsableAndTheNextTouchTriesAgain) {
    passStartUp();
    tapBackground();
    // Counted with the first load included, so one more at the end means that only the second
    // touch sent another.
    const std::size_t afterFirst = requests();
    failLast();
    ASSERT_NE(game->message(), nullptr);
    EXPECT_EQ(game->message()->type(), "conn_err");
    EXPECT_TRUE(game->intro()->isTouchable());
    game->message()->pressOk();
    tapBackground();
    EXPECT_EQ(requests(), afterFirst + 1);
}

TEST_F(IntroTest, AFailedStartUpLeavesTheTitleWithoutItsSign) {
    // Fails the version check, the first of the chain, so "evt" and "attend" are not sent and the
    // count stays at 1.
    failLast();
    EXPECT_EQ(game->message()->type(), "conn_err");
    EXPECT_FALSE(game->intro()->touchStart()->visible());
    game->message()->pressOk();
    tapBackground();
    EXPECT_EQ(requests(), 1u) << "nothing retries";
}

TEST_F(IntroTest, AServerCheckEventIsAnnouncedOnceTheTitleIsUsable) {
    passStartUp(Json::array({{{"type", "check"}, {"desc", "점검 중"}}}));
    ASSERT_NE(game->message(), nullptr);
    EXPECT_EQ(game->message()->type(), "check");
}

TEST_F(IntroTest, TheSignPulses) {
    passStartUp();
    engine::Image* sign = game->intro()->touchStart();
    std::vector<float> scales;
    // 40 frames of 0.2 make 8, past a whole turn of about 6.28, so the sign goes through both its
    // largest and smallest size. Frames may fall just beside those peaks, hence the tolerance
    // below.
    for (int frame = 0; frame < 40; ++frame) {  // more than a whole turn of 0.2 a frame
        world.app.step();
        scales.push_back(sign->scaleX());
    }
    const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_NEAR(*high, 1.0f + petalia::Intro::PULSE_DEPTH, 0.01f);
    EXPECT_NEAR(*low, 1.0f - petalia::Intro::PULSE_DEPTH, 0.01f);
}

}  // namespace
