// The day's life cycle through the bar and the popups: play, the day, its result, the shop
// mode and the next day; pausing and giving a day up.

#include <gtest/gtest.h>

#include "tests/game/screens/ShopWorld.h"
#include "engine/platform/TextInput.h"
#include "game/ui/PopMsg.h"
#include "game/ui/PopSetup.h"
#include "game/objects/hud/InterLow.h"
#include "game/ui/PopPause.h"
#include "game/ui/PopResult.h"

namespace petalia::testing {
namespace {

TEST(DayLoop, TheDayLeadsToItsResultTheShopAndTheNextDay) {
    // Built without a level, the world opens in the shop mode; the first-day test passes level 1
    // and opens in "ready" instead.
    ShopWorld w("shop-loop");
    auto day = w.day();
    EXPECT_EQ(day["state"], "shop");
    EXPECT_EQ(day["hud"]["mode"], "shop");
    EXPECT_FALSE(w.canTouch("pauseBtn"));

    w.playDay();
    day = w.day();
    EXPECT_EQ(day["hud"]["mode"], "game");
    EXPECT_EQ(day["hud"]["clock"], "2:00");
    EXPECT_TRUE(day["shop"]["markers"].empty());
    EXPECT_FALSE(w.canTouch("playBtn"));
    EXPECT_TRUE(w.canTouch("pauseBtn"));

    w.runDayOut();
    EXPECT_EQ(w.day()["hud"]["clock"], "0:00");
    // The day is over but its result is not open yet: the described result stays null until the
    // popup appears.
    EXPECT_TRUE(w.day()["result"].is_null());
    // The result comes 3 s after the day ends (that frame's time counts), and saves the day.
    w.step(ShopWorld::frames(3) - 2);
    EXPECT_TRUE(w.day()["result"].is_null());
    w.step();
    ASSERT_FALSE(w.day()["result"].is_null());
    EXPECT_EQ(w.connect().connType(), "save");
    // Answers the save that the opening result sent, before the back button is tried.
    w.answer();

    w.step(ShopWorld::frames(1));
    ASSERT_EQ(w.day()["result"]["backActive"], true);
    w.tapOn("resultBackBtn");
    // Back only moves the day to a waiting state; the shop mode follows on a later frame, within
    // the second stepped next.
    EXPECT_EQ(w.game->day().gameState(), ShopDay::GAME_OVER_READY);
    w.step(ShopWorld::frames(1));
    day = w.day();
    EXPECT_EQ(day["state"], "shop");
    EXPECT_TRUE(day["result"].is_null());
    EXPECT_EQ(day["hud"]["view"], "char");
    // The markers, gone while the day was played, return with the shop mode.
    EXPECT_FALSE(day["shop"]["markers"].empty());

    w.step(ShopWorld::frames(0.5));  // the icon board slides up past the play button
    w.playDay();
    EXPECT_EQ(w.day()["state"], "play");
    // The first day ran down to 0:00, so frame 0 and a full 2:00 show that the second starts its
    // time afresh.
    EXPECT_EQ(w.day()["frame"], 0);
    EXPECT_EQ(w.day()["hud"]["clock"], "2:00");
}

TEST(DayLoop, TheShopOpensWithTheAttendanceRewardThenEachNoticeOnce) {
    ShopWorld w("shop-start-messages");
    w.connect().setAttend(true);
    EvtMgr::getInstance().setEvtData(nlohmann::json::array({{{"type", "attend2"}}, {{"type", "notice"}, {"desc", "Roses today"}}}));
    w.game->initialize();
    ASSERT_NE(w.root->message(), nullptr);
    EXPECT_EQ(w.root->message()->describe()["key"], "attend");
    EXPECT_EQ(w.root->message()->describe()["text"], "Every day Event!\n2 RUBY present.");
    // Opening the shop uses up the attendance flag as the reward is shown.
    EXPECT_FALSE(w.connect().getAttend());
    w.step(ShopWorld::frames(0.5));
    w.tapOn("okBtn");
    // The messages wait for each other: OK on the reward brings up the notice at once, with no
    // frame between.
    EXPECT_EQ(w.root->message()->describe()["text"], "Roses today");
    w.step(ShopWorld::frames(0.5));
    w.tapOn("okBtn");
    EXPECT_TRUE(w.root->message()->describe().is_null());

    // The event data is not set again, so a second opening has only what the first left, and shows
    // nothing.
    w.game->initialize();
    EXPECT_TRUE(w.root->message()->describe().is_null()) << "each shows once";
}

TEST(DayLoop, AFailedShopSaveKeepsTheShopAndPlayCanBePressedAgain) {
    ShopWorld w("shop-save-fails");
    w.tapOn("playBtn");
    // Play does not start the day by itself: it sends "ssave" first, and the day depends on how
    // that request ends.
    ASSERT_EQ(w.connect().connType(), "ssave");
    w.world.http.fail(w.world.http.lastRequest().id, engine::HttpError::ConnectionFailed, "refused");
    w.world.http.poll();
    // Two seconds of frames make sure that the day does not start late after the failure.
    w.step(ShopWorld::frames(2));
    EXPECT_EQ(w.day()["state"], "shop");
    w.tapOn("okBtn");  // the connection message
    // Counted after the message is closed, so the one extra request below can only come from the
    // second press of play.
    const auto sent = w.world.http.requests().size();
    w.tapOn("playBtn");
    EXPECT_EQ(w.world.http.requests().size(), sent + 1);
}

TEST(DayLoop, TheFirstDayWaitsForANicknameAndThenStartsWithoutPause) {
    ShopWorld w("shop-first-day", 1);
    ASSERT_TRUE(w.connect().getNick().empty());
    EXPECT_EQ(w.day()["state"], "ready");
    EXPECT_TRUE(w.world.http.requests().empty()) << "nothing is saved before the first day";
    // The settings come first, and hold the day until a nickname is saved.
    w.step(10);
    ASSERT_TRUE(w.root->setup()->isOpen());
    // Without a saved nickname the back button is refused: the settings stay open and a message
    // asks for the name, while the day stays in GAME_READY.
    w.tapOn("setupBackBtn");
    EXPECT_TRUE(w.root->setup()->isOpen());
    w.step(ShopWorld::frames(2));
    EXPECT_EQ(w.game->day().gameState(), ShopDay::GAME_READY);
    engine::TextInput& field = w.world.platform.textInput();
    w.root->message()->pressOk();  // "inputNick": the field comes back
    ASSERT_TRUE(field.isShown());
    field.focus();
    field.handleInput(engine::input::TextInput{"루미"});
    w.tapOn("saveBtn");
    // The nickname is in place as soon as save is tapped, before the server has answered.
    EXPECT_EQ(w.connect().getNick(), "루미");
    w.answer();
    w.step();
    w.tapOn("setupBackBtn");
    EXPECT_FALSE(w.root->setup()->isOpen());
    EXPECT_EQ(w.day()["hud"]["mode"], "game");
    // Closing the settings switches the bar to "game" at once, but GAME_PLAY comes some frames
    // later, so the test waits up to 4 s for it.
    ASSERT_TRUE(w.stepUntil([&] { return w.game->day().gameState() == ShopDay::GAME_PLAY; }, ShopWorld::frames(4)));
    EXPECT_EQ(w.day()["hud"]["mode"], "game");
    EXPECT_EQ(w.day()["hud"]["level"], 1);
    // After playDay() in the other tests the pause button can be touched; on this first day it
    // cannot.
    EXPECT_FALSE(w.canTouch("pauseBtn"));
}

TEST(DayLoop, PauseFreezesTheDayAndBackResumesIt) {
    ShopWorld w("shop-pause");
    w.playDay();
    w.step(10);
    w.tapOn("pauseBtn");
    ASSERT_TRUE(w.game->day().paused());
    ASSERT_TRUE(w.game->popPause()->visible());
    // Both are kept because the clock shows whole seconds, in which a few frames could pass
    // unseen; gTime() already moves within the 5 frames stepped at the end.
    const int frozen = w.game->day().gTime();
    const auto clock = w.day()["hud"]["clock"];
    w.step(ShopWorld::frames(2));
    EXPECT_EQ(w.game->day().gTime(), frozen);
    EXPECT_EQ(w.day()["hud"]["clock"], clock);

    w.tapOn("pauseBackBtn");
    EXPECT_FALSE(w.game->day().paused());
    EXPECT_FALSE(w.game->popPause()->visible());
    // The popup's own buttons must go with it, or a tap during play could give the day up.
    EXPECT_FALSE(w.canTouch("homeBtn"));
    w.step(5);
    EXPECT_GT(w.game->day().gTime(), frozen);
}

TEST(DayLoop, HomeGivesTheDayUpWithTheGoldOfItsStart) {
    ShopWorld w("shop-home");
    // Set before playDay(), so that 2000 is the gold the day starts with and the amount that home
    // has to bring back.
    w.game->day().setGold(2000);
    w.playDay();
    w.game->day().incGold(500, true);
    // Gold added with the flag runs up on the bar over some frames; a second lets it reach 2000 +
    // 500 = 2500.
    w.step(ShopWorld::frames(1));
    ASSERT_EQ(w.day()["hud"]["gold"], 2500);
    // Taken after the save that play sends, so the comparison at the end covers only what pause
    // and home do.
    const auto sent = w.world.http.requests().size();

    w.tapOn("pauseBtn");
    w.tapOn("homeBtn");
    const auto day = w.day();
    EXPECT_EQ(day["state"], "shop");
    EXPECT_FALSE(day["paused"]);
    EXPECT_FALSE(w.game->popPause()->visible());
    // The 500 earned is dropped from the purse as well as from the bar.
    EXPECT_EQ(w.game->day().getGold(), 2000);
    EXPECT_EQ(day["hud"]["gold"], 2000);
    EXPECT_EQ(day["hud"]["mode"], "shop");
    EXPECT_FALSE(day["shop"]["markers"].empty());
    EXPECT_EQ(w.world.http.requests().size(), sent) << "a day given up is not saved";
}

TEST(DayLoop, HomeInTheShopModeDoesNothing) {
    ShopWorld w("shop-home-in-shop");
    w.game->day().setGold(700);
    // The back key's pause reaches the shop mode too.
    w.root->pauseGame();
    ASSERT_TRUE(w.game->popPause()->visible());
    // With no day to give up, home is ignored: the popup stays, the pause holds and the 700 gold
    // is untouched. Back is the way out.
    w.tapOn("homeBtn");
    EXPECT_EQ(w.day()["state"], "shop");
    EXPECT_TRUE(w.game->day().paused());
    EXPECT_TRUE(w.game->popPause()->visible());
    EXPECT_EQ(w.game->day().getGold(), 700);
    w.tapOn("pauseBackBtn");
    EXPECT_FALSE(w.game->popPause()->visible());
    EXPECT_EQ(w.day()["state"], "shop");
}

}  // namespace
}  // namespace petalia::testing
