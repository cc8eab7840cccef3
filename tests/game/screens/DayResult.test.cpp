// The day's result as the shop-day screen opens it: the bonuses on the purse, what is saved,
// the level-up banner holding the back button; and the bar's gold and a visit's bar.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/screens/ShopWorld.h"
#include "game/net/NetWorld.h"
#include "game/objects/hud/Alert.h"
#include "game/objects/hud/InterLow.h"

namespace petalia::testing {
namespace {

// Writes the items through a scratch manager, so the saved text has the start items with only the
// trash level changed.
std::string itemsWithTrash(int level) {
    ItemMgr scratch;
    scratch.setData(ItemMgr::START_ITEMS);
    scratch.setItem(ItemMgr::TRASH, level);
    return scratch.getSaveData();
}

// A day that earned `sales` gold and `exp` experience, closed and its result opened.
void closeDay(ShopWorld& w, int sales, int exp) {
    w.step(ShopWorld::frames(0.5));
    w.playDay();
    // Earned after playDay(), so that the amounts belong to this day and enter its result.
    w.game->day().incGold(sales, true);
    w.game->day().incDayExp(exp);
    // Ends the day without playing out its two minutes. The result opens 3 s later, so 3.5 s
    // leaves a margin.
    w.game->day().gotoClear();
    ASSERT_TRUE(w.stepUntil([&] { return !w.day()["result"].is_null(); }, ShopWorld::frames(3.5)));
}

TEST(DayResult, ADayOfAThousandGoldAtLevelTenSavesElevenHundred) {
    ShopWorld w("result-level-ten", 10);
    w.game->day().setExp(420);  // level 10 begins here
    w.game->day().setGold(5000);
    closeDay(w, 1000, 0);
    EXPECT_EQ(w.day()["result"]["gold"], 1000);
    EXPECT_EQ(w.day()["result"]["goldBonus"], 0);
    ASSERT_EQ(w.connect().connType(), "save");
    // Level 10 adds 10 percent: 1000 becomes 1100, and the purse goes from 5000 to 6100. Both are
    // settled when the result opens, while the popup still shows 1000 and a bonus of 0.
    EXPECT_EQ(sentEnvelope(w.world.http.lastRequest().request)["value"]["daygold"], 1100);
    EXPECT_EQ(w.game->day().getGold(), 6100);
    EXPECT_EQ(w.game->day().getDayGoldBack(), 1100);
    w.answer();
    // The popup catches up later; by 1.8 s it shows the full 1100 and the bonus of 10.
    w.step(ShopWorld::frames(1.3 + 0.5));
    EXPECT_EQ(w.day()["result"]["gold"], 1100);
    EXPECT_EQ(w.day()["result"]["goldBonus"], 10);
    EXPECT_EQ(w.day()["result"]["levelUp"], false);
}

TEST(DayResult, ALevelUpTakesTheNewLevelsBonusAndHoldsBackUntilTheBannerHasGone) {
    ShopWorld w("result-level-up", 9, itemsWithTrash(15));
    w.game->day().setExp(410);  // 10 short of level 10; the trash adds 14
    closeDay(w, 1000, 0);
    // 410 + 14 = 424 passes the 420 where level 10 begins. The experience is counted before the
    // gold, so the 1000 already takes level 10's bonus and is saved as 1100.
    EXPECT_EQ(w.game->day().getLevel(), 10);
    EXPECT_EQ(w.day()["result"]["expBonus"], 14);
    EXPECT_EQ(sentEnvelope(w.world.http.lastRequest().request)["value"]["daygold"], 1100);
    w.answer();

    w.step(ShopWorld::frames(2.5));
    EXPECT_EQ(w.day()["result"]["levelUp"], true);
    w.step(ShopWorld::frames(2));
    ASSERT_EQ(w.day()["result"]["backActive"], false);
    // Tapped 4.5 s after the answer, with the banner still holding the button. The state is still
    // "over" 1.5 s later, so the early tap is not kept for when back becomes active.
    w.tapOn("resultBackBtn");
    w.step(ShopWorld::frames(1.5));
    EXPECT_EQ(w.day()["state"], "over") << "back is inactive while the banner is about";
    EXPECT_EQ(w.day()["result"]["levelUp"], false);
    EXPECT_EQ(w.day()["result"]["backActive"], true);
    w.tapOn("resultBackBtn");
    w.step(ShopWorld::frames(1));
    EXPECT_EQ(w.day()["state"], "shop");
    EXPECT_EQ(w.day()["hud"]["level"], 10);
    EXPECT_TRUE(w.day()["result"].is_null());
}

TEST(DayResult, TheTrashGivesItsExperienceBonus) {
    const struct {
        int trashLevel;
        // Experience added on top of what the day earned.
        int bonus;
    } cases[] = {{1, 0}, {15, 14}};
    for (const auto& c : cases) {
        ShopWorld w("result-trash-" + std::to_string(c.trashLevel), 2, itemsWithTrash(c.trashLevel));
        closeDay(w, 0, 5);
        EXPECT_EQ(w.day()["result"]["expBonus"], c.bonus) << "trash level " << c.trashLevel;
        // With trash level 15 the 5 earned become 19. The player starts with none, so the total
        // experience is the same number.
        EXPECT_EQ(w.day()["result"]["exp"], 5 + c.bonus);
        EXPECT_EQ(w.game->day().getExp(), 5 + c.bonus);
    }
}

TEST(DayResult, GoldShowsAtOnceAndASaleRunsToItsAmountInFourTenths) {
    ShopWorld w("result-gold-number");
    w.game->day().setGold(100);
    EXPECT_EQ(w.day()["hud"]["gold"], 100);
    // With the flag the bar runs to the new amount: still 100 on this frame, 150 after 0.4 s.
    // Without it, as with the -30 below, the bar jumps straight to 120.
    w.game->day().incGold(50, true);
    EXPECT_EQ(w.day()["hud"]["gold"], 100);
    w.step(ShopWorld::frames(0.2));
    EXPECT_GT(w.day()["hud"]["gold"].get<int>(), 100);
    w.step(ShopWorld::frames(0.2));
    EXPECT_EQ(w.day()["hud"]["gold"], 150);
    w.game->day().incGold(-30);
    EXPECT_EQ(w.day()["hud"]["gold"], 120);
}

TEST(DayResult, AVisitShowsTheOtherShopStillAndBackComesHome) {
    ShopWorld w("result-visit");
    w.game->day().setGold(900);
    // The visited shop comes as a name, a level and the saved text of its items and plants.
    w.root->visitHome("Mia", 7, std::string(ItemMgr::START_ITEMS), std::string(PlantMgr::STARTER_PLANTS));
    w.step(ShopWorld::frames(1));
    auto day = w.day();
    EXPECT_EQ(day["state"], "ready");
    EXPECT_EQ(day["hud"]["mode"], "friend");
    EXPECT_EQ(day["hud"]["level"], 7);
    // The bar takes the friend's level but shows no gold or ruby; the player's own 900 is not lost
    // and shows again after back.
    EXPECT_EQ(day["hud"]["gold"], 0);
    EXPECT_EQ(day["hud"]["ruby"], 0);
    EXPECT_TRUE(day["shop"]["markers"].empty());
    EXPECT_EQ(w.game->alert()->message(), "Mia welcome to flower garden");
    EXPECT_FALSE(w.canTouch("playBtn"));
    w.step(ShopWorld::frames(2));
    EXPECT_EQ(w.day()["frame"], 0) << "no clock runs on a visit";

    w.tapOn("backBtn");
    day = w.day();
    EXPECT_EQ(day["state"], "shop");
    EXPECT_EQ(day["hud"]["mode"], "shop");
    // The player's own level returns, in place of the friend's 7.
    EXPECT_EQ(day["hud"]["level"], 2);
    EXPECT_EQ(day["hud"]["gold"], 900);
    EXPECT_FALSE(w.game->alert()->visible());
}

}  // namespace
}  // namespace petalia::testing
