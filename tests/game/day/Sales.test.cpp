#include "tests/game/day/CustomersFixture.h"

namespace petalia::test {
namespace {

using Sales = CustomersFixture;

constexpr int kNoPriceChange = -1;

// The price of a sale: the plant's price (doubled in full bloom), its wrapping, the goods item,
// the counter's or the phone's value, then the tables' rate with the fraction dropped.
TEST_F(Sales, PriceRules) {
    struct Case {
        const char* what;
        std::string items;
        int type;
        int pos;    // the plant's place for a plant order
        int bloom;  // of that plant
        int price;  // its price when not the catalogue's
        int wrap;
        int calcType;
        int gold;
        int exp;
    };
    const std::string start(ItemMgr::START_ITEMS);
    const std::string topTables = itemsWith(
        {{ItemMgr::OTABLE, 15}, {ItemMgr::STABLE, 15}, {ItemMgr::PTABLE, 15}, {ItemMgr::FTABLE, 15}});
    const int PLANT = Order::PLANT;
    const int NONE = Order::NO_WRAP;
    const Case cases[] = {
        {"a rose in full bloom in a basket", start, PLANT, 1, 100, kNoPriceChange, ItemMgr::BASKET, ItemMgr::COUNTER, 430, 2},
        {"the rose in paper", start, PLANT, 1, 99, kNoPriceChange, ItemMgr::WRAPPER, ItemMgr::COUNTER, 205 + 14, 1},
        {"a basket at level 3", itemsWith({{ItemMgr::BASKET, 3}}), PLANT, 1, 0, kNoPriceChange, ItemMgr::BASKET,
         ItemMgr::COUNTER, 205 + 26, 1},
        {"a pot plant at a counter at level 2", itemsWith({{ItemMgr::COUNTER, 2}}), PLANT, 10, 0, kNoPriceChange, NONE,
         ItemMgr::COUNTER, 250 + 10, 1},
        {"a pot plant in full bloom by a phone at level 2", itemsWith({{ItemMgr::PHONE, 2}}), PLANT, 10, 100,
         kNoPriceChange, NONE, ItemMgr::PHONE, 500 + 20, 2},
        {"a wreath", start, PLANT, 31, 0, kNoPriceChange, NONE, ItemMgr::COUNTER, 600, 1},
        {"seeds at level 1", start, ItemMgr::SEED, 0, 0, kNoPriceChange, NONE, ItemMgr::COUNTER, 100, 1},
        {"sundries at level 3 at a counter at level 4", itemsWith({{ItemMgr::ETC, 3}, {ItemMgr::COUNTER, 4}}),
         ItemMgr::ETC, 0, 0, kNoPriceChange, NONE, ItemMgr::COUNTER, 140 + 15, 1},
        {"tables at level 2, rate 4", itemsWith({{ItemMgr::OTABLE, 2}, {ItemMgr::STABLE, 2}, {ItemMgr::PTABLE, 2}, {ItemMgr::FTABLE, 2}}),
         ItemMgr::SEED, 0, 0, kNoPriceChange, NONE, ItemMgr::COUNTER, 104, 1},
        {"rate 56 on 100", topTables, ItemMgr::SEED, 0, 0, kNoPriceChange, NONE, ItemMgr::COUNTER, 156, 1},
        {"rate 56 on 99", topTables, PLANT, 10, 0, 99, NONE, ItemMgr::COUNTER, 154, 1},
        {"rate 56 after the bloom's doubling", topTables, PLANT, 10, 100, 99, NONE, ItemMgr::COUNTER, 198 + 110, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bloom = std::to_string(c.bloom);
        openShop(c.items, "A2,1,1,7," + bloom + ",1@B1,1,1,7," + bloom + ",10@H1,1,1,7," + bloom + ",31");
        Order order;
        order.type = c.type;
        order.wrap = c.wrap;
        if (c.type == PLANT) {
            order.plant = plants.getDataByPos(c.pos);
            ASSERT_NE(order.plant, nullptr);
            if (c.price != kNoPriceChange) order.plant->tPrice = c.price;
        }
        const int gold = game->day().getGold();
        EXPECT_EQ(game->day().calcPlantCost(order, c.calcType), c.gold);
        EXPECT_EQ(game->day().getGold() - gold, c.gold);
        EXPECT_EQ(game->day().getDayGold(), c.gold);
        EXPECT_EQ(game->day().getDayExp(), c.exp);
        if (c.type == PLANT) {
            EXPECT_EQ(order.plant->bloom, c.bloom == 100 ? 0 : c.bloom);
        }
        app.stage().removeChildren();
    }
}

TEST_F(Sales, TheBloomIsUsedUpByTheFirstSale) {
    openShop(std::string(ItemMgr::START_ITEMS), "A2,1,1,7,100,1");
    Order order;
    order.type = Order::PLANT;
    order.plant = plants.getDataByPos(1);
    order.wrap = ItemMgr::BASKET;
    EXPECT_EQ(game->day().calcPlantCost(order, ItemMgr::COUNTER), 430);
    EXPECT_EQ(game->day().calcPlantCost(order, ItemMgr::COUNTER), 225);
    EXPECT_EQ(game->day().getDayGold(), 655);
    EXPECT_EQ(game->day().getDayExp(), 3);
}

TEST_F(Sales, ExperienceOverSeveralLevelsRaisesTheLevelOnce) {
    openShop();
    const ExpMgr& levels = game->day().expMgr();
    const auto expOfLevel = [&](int wanted) {
        int total = 0;
        while (levels.getExpLevel(total) < wanted) ++total;
        return total;
    };
    game->day().setLevel(2);
    game->day().setExp(expOfLevel(2));
    EXPECT_FALSE(game->day().incExp(expOfLevel(3) - expOfLevel(2) - 1));
    EXPECT_EQ(game->day().getLevel(), 2);
    EXPECT_TRUE(game->day().incExp(expOfLevel(6) + 1 - game->day().getExp()));
    EXPECT_EQ(game->day().getLevel(), 6);
    EXPECT_FALSE(game->day().incExp(0));
    EXPECT_EQ(game->day().getLevel(), 6);
}

// The level follows the table when experience is added and never goes down; past the table's
// end the table answers 99, which raises a lower level and leaves a higher one alone.
TEST_F(Sales, AddedExperienceRaisesTheLevelToTheTablesAnswer) {
    struct Case {
        const char* what;
        int level;
        int exp;
        int added;
        bool levelUp;
        int levelAfter;
    };
    const Case cases[] = {
        {"a stored level below the table's rises", 1, 500, 1, true, 11},
        {"a stored level above the table's stays", 20, 500, 1, false, 20},
        {"the top level stays past the table", 149, 969000, 500, false, 149},
        {"past the table a low level rises to 99", 50, 969000, 500, true, 99},
        {"past the table level 99 stays", 99, 969198, 10, false, 99},
    };
    openShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->day().setLevel(c.level);
        game->day().setExp(c.exp);
        EXPECT_EQ(game->day().incExp(c.added), c.levelUp);
        EXPECT_EQ(game->day().getLevel(), c.levelAfter);
        EXPECT_EQ(game->day().getExp(), c.exp + c.added);
    }
}

// A customer at the counter asks for a bunch of the first bucket in a basket: paper will not
// do; the right bunch brought through real taps is paid for at its price.
TEST_F(Sales, ABouquetServedAtTheCounterIsBooked) {
    startDay();
    ASSERT_TRUE(stepUntil([&] { return firstInLine() != nullptr && firstInLine()->state() == Cus::BUBBLE; }, 1500));
    Cus* cus = firstInLine();
    ASSERT_EQ(cus->order()->type, Order::PLANT);
    ASSERT_EQ(cus->order()->plant, bucket(1)->plantData());
    ASSERT_EQ(cus->order()->wrap, ItemMgr::BASKET);
    EXPECT_EQ(dumpDay(*game)["customers"][0]["order"],
              nlohmann::json({{"type", "plant"}, {"plant", "A1"}, {"wrap", "BASKET"}, {"pos", 1}}));

    ASSERT_TRUE(lumi().takeHand(0, std::make_shared<Plant>(bucket(1)->plantData(), 0)));
    ASSERT_TRUE(lumi().takeHand(ItemMgr::WRAPPER));
    game->day().calcCounter();
    EXPECT_EQ(cus->state(), Cus::BUBBLE);
    EXPECT_EQ(lumi().handL(), ItemMgr::WRAPPER);
    EXPECT_EQ(game->day().getDayGold(), 0);
    lumi().returnHandAll();

    const int exp = game->day().getDayExp();
    tap(bucket(1));
    tap(game->day().tool(ItemMgr::BASKET));
    tap(game->day().counter());
    ASSERT_TRUE(stepUntil([&] { return cus->state() == Cus::ACT; }, cus->patienceLeft()));
    EXPECT_EQ(game->day().getDayGold(), 200 + 20);
    EXPECT_EQ(game->day().getDayExp() - exp, 1);
    EXPECT_EQ(lumi().getPlantData(), nullptr);
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
    EXPECT_EQ(game->day().cusServed(), 1);
}

// A phone order handed over is paid at the phone's value when the delivery worker fetches it.
TEST_F(Sales, APhoneOrderIsBookedWhenItsGoodsAreFetched) {
    startDay(itemsWith({{ItemMgr::PHONE, 1}}));
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BELL; }, 700));
    tap(game->day().getPhone());
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BUBBLE; }, 300));
    const Order call = *game->day().getPhone()->order();
    ASSERT_EQ(call.plant, bucket(1)->plantData());
    ASSERT_EQ(call.wrap, ItemMgr::BASKET);
    tap(bucket(1));
    tap(game->day().tool(ItemMgr::BASKET));
    tap(game->day().getPhone());
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::ACT; }, 600));
    const int gold = game->day().getDayGold();
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::WAIT; }, 300));
    EXPECT_EQ(game->day().getDayGold() - gold, 200 + 20 + 10);
}

}  // namespace
}  // namespace petalia::test
