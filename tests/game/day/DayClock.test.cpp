#include "tests/game/day/DayFixture.h"

namespace petalia::test {
namespace {

using DayClock = DayFixture;

TEST_F(DayClock, ReadySignLastsAboutASecondAndAHalfThenTheDayPlays) {
    openShop();
    game->endShop();
    EXPECT_EQ(game->day().gameState(), ShopDay::GAME_READY);
    app.step(37);  // 1.3 s is 39 frames
    EXPECT_EQ(game->day().gameState(), ShopDay::GAME_READY);
    EXPECT_TRUE(stepUntil([&] { return game->day().gameState() == ShopDay::GAME_PLAY; }, 4));
    EXPECT_EQ(game->day().gTime(), 0);
    EXPECT_EQ(game->day().timeLeft(), (std::pair{2, 0}));
    EXPECT_EQ(hud.times.back(), (std::pair{2, 0}));
}

TEST_F(DayClock, RunsTwoMinutesThenClosesAndEndsOnAnEmptyFloor) {
    startDay();
    hud.times.clear();
    app.step(ShopDay::DAY_FRAMES - 1);
    EXPECT_EQ(game->day().gameState(), ShopDay::GAME_PLAY);
    EXPECT_EQ(game->day().gTime(), ShopDay::DAY_FRAMES - 1);
    EXPECT_FALSE(game->day().clearFlag());
    EXPECT_EQ(game->day().timeLeft(), (std::pair{0, 0}));  // the last 29 frames already show 0:00

    app.step();
    EXPECT_TRUE(game->day().clearFlag());
    ASSERT_FALSE(hud.times.empty());
    EXPECT_EQ(hud.times.front(), (std::pair{1, 59}));
    EXPECT_EQ(hud.times.back(), (std::pair{0, 0}));
    // The phone is idle: the day ends in the frame the last customer leaves.
    ASSERT_GT(game->day().cusCount(), 0);
    while (game->day().cusOutCount() < game->day().cusCount()) {
        EXPECT_EQ(game->day().gameState(), ShopDay::GAME_PLAY) << game->day().gTime();
        ASSERT_LT(game->day().gTime(), 2 * ShopDay::DAY_FRAMES);
        app.step();
    }
    EXPECT_EQ(game->day().gameState(), ShopDay::GAME_OVER_READY);
    EXPECT_EQ(lumi().style(), "good");
    EXPECT_EQ(dumpDay(*game)["state"], "over");

    // After the day nothing on the floor counts or takes touches.
    const int frame = game->day().gTime();
    tap(game->day().trash());
    app.step(30);
    EXPECT_EQ(game->day().gTime(), frame);
    EXPECT_EQ(game->day().nowDest(), nullptr);
}

TEST_F(DayClock, ClockShowsMinutesAndSecondsLeft) {
    startDay();
    struct Case {
        int frames;
        std::pair<int, int> shown;
    };
    const Case cases[] = {{1, {1, 59}}, {29, {1, 59}}, {30, {1, 59}}, {31, {1, 58}}, {1800, {1, 0}}, {1801, {0, 59}},
                          {3570, {0, 1}}, {3571, {0, 0}}};
    int done = 0;
    for (const Case& c : cases) {
        app.step(c.frames - done);
        done = c.frames;
        EXPECT_EQ(game->day().timeLeft(), c.shown) << c.frames << " frames";
    }
}

TEST_F(DayClock, PauseFreezesTheClockAndTheFloorAndResumeGoesOn) {
    startDay();
    tap(game->day().trash());
    app.step(10);
    const int frame = game->day().gTime();
    const float x = lumi().x();
    const int potTime = pot(10)->getPlantData()->time;
    game->pauseGame();
    game->pauseGame();  // a second pause changes nothing
    app.step(90);
    EXPECT_EQ(game->day().gTime(), frame);
    EXPECT_EQ(lumi().x(), x);
    EXPECT_EQ(pot(10)->getPlantData()->time, potTime);
    EXPECT_TRUE(dumpDay(*game)["paused"]);
    game->continueGame();
    app.step(10);
    EXPECT_EQ(game->day().gTime(), frame + 10);
    EXPECT_NE(lumi().x(), x);
}

TEST_F(DayClock, LeavingTheScreenDuringTheReadySignStartsNoDay) {
    openShop();
    game->endShop();
    app.step(20);
    game->disposeTemporarily();
    game->initialize();
    app.step(60);
    EXPECT_EQ(game->day().gameState(), ShopDay::GAME_SHOP);
}

TEST_F(DayClock, TouchesBeforeTheDaySendNobody) {
    openShop();
    tap(game->day().trash());  // shop mode
    game->endShop();
    tap(game->day().counter());  // the ready sign
    ASSERT_TRUE(stepUntil([&] { return game->day().gameState() == ShopDay::GAME_PLAY; }, 60));
    EXPECT_EQ(game->day().nowDest(), nullptr);
    EXPECT_TRUE(game->day().lumiPath().empty());
}

}  // namespace
}  // namespace petalia::test
