#include "tests/game/day/DayFixture.h"

namespace petalia::test {
namespace {

using ScriptedDay = DayFixture;

std::string withPhone() {
    std::string items(ItemMgr::START_ITEMS);
    std::size_t at = 0;
    for (int i = 0; i < ItemMgr::PHONE; ++i) at = items.find(',', at) + 1;
    items[at] = '1';
    return items;
}

// One whole day played through the touch routing: she waters, sprays, carries a pot to the
// sunlight table and back, takes a call and delivers its bouquet, and the day ends on its clock.
TEST_F(ScriptedDay, EveryKindOfErrandInOneDay) {
    startDay(withPhone());
    // The first requests: three buckets, then each planted pot draws its next delay and its
    // request; the pot at place 16 asks for sunlight, the others for water.
    for (double r : {0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.95}) random.push(r);
    ASSERT_TRUE(stepUntil([&] { return pot(16)->getPlantData()->state == Plant::BUBBLE; }, 10));

    tap(game->day().tool(ItemMgr::WATERING));
    tap(pot(10));
    tap(game->day().tool(ItemMgr::SPRAYER));
    tap(bucket(2));
    tap(pot(16));
    tap(game->day().table());
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(game->day().getDayExp(), 3);
    EXPECT_EQ(pot(10)->getPlantData()->order, 0);
    EXPECT_EQ(bucket(2)->getPlantData()->order, 0);
    ASSERT_NE(game->day().table()->plant(), nullptr);

    ASSERT_TRUE(stepUntil([&] { return !game->day().table()->sunning(); }, 300));
    tap(game->day().table());
    tap(pot(16));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_TRUE(pot(16)->isSell());

    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BELL; }, 700));
    tap(game->day().getPhone());
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BUBBLE; }, 300));
    const Order call = *game->day().getPhone()->order();
    ASSERT_EQ(call.type, Order::PLANT);
    tap(bucket(call.plant->pos));
    tap(game->day().tool(call.wrap));
    tap(game->day().getPhone());
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::ACT; }, 600));

    ASSERT_TRUE(stepUntil([&] { return game->day().gameState() != ShopDay::GAME_PLAY; }, ShopDay::DAY_FRAMES));
    EXPECT_GE(game->day().gTime(), ShopDay::DAY_FRAMES);
    EXPECT_EQ(game->day().cusOutCount(), game->day().cusCount());
    const auto day = dumpDay(*game);
    EXPECT_EQ(day["state"], "over");
    EXPECT_EQ(day["clock"], "0:00");
    EXPECT_EQ(day["phone"]["state"], "wait");
    EXPECT_EQ(day["lumi"]["style"], "good");
    EXPECT_EQ(day["lumi"]["queue"], nlohmann::json::array());
    EXPECT_EQ(day["pots"].size(), 21u);
    EXPECT_EQ(day["buckets"].size(), 9u);
    EXPECT_EQ(day["wreaths"].size(), 2u);
}

}  // namespace
}  // namespace petalia::test
