#include "tests/game/day/DayFixture.h"

namespace petalia::test {
namespace {

using PlantDay = DayFixture;

constexpr const char* kNinetyInBloom = "A1,1,1,7,0,1@B1,1,1,7,90,10@C1,1,1,7,0,11";

TEST_F(PlantDay, OneWateringBringsAPlantAtNinetyToFullBloomAndClearsItsPests) {
    startDay(std::string(ItemMgr::START_ITEMS), kNinetyInBloom);
    ASSERT_EQ(pot(10)->bloomStep(), 15);
    ASSERT_TRUE(stepUntil([&] { return pot(10)->getPlantData()->state == Plant::BUBBLE; }, 10));
    pot(10)->setBug();
    ASSERT_TRUE(pot(10)->isbug());
    tap(game->day().tool(ItemMgr::WATERING));
    tap(pot(10));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(pot(10)->plantData()->bloom, PlantMyData::FULL_BLOOM);
    EXPECT_FALSE(pot(10)->isbug());
    EXPECT_EQ(pot(10)->pictureFrame(), plants.getDecoImgFrm(*pot(10)->plantData()));
    EXPECT_EQ(pot(10)->pictureFrame() % 2, 1);  // the bloomed picture
    EXPECT_EQ(game->day().getDayExp(), 1);

    // In full bloom no pests come: the pest count stands still (for longer than a pest delay,
    // and less than its next request's patience).
    const int count = pot(10)->getPlantData()->bugTime;
    app.step(1500);
    ASSERT_NE(pot(10)->getPlantData(), nullptr);
    EXPECT_FALSE(pot(10)->isbug());
    EXPECT_EQ(pot(10)->getPlantData()->bugTime, count);
}

TEST_F(PlantDay, AnUnmetRequestWiltsThePlantForTheRestOfTheDay) {
    startDay(std::string(ItemMgr::START_ITEMS), kNinetyInBloom);
    ASSERT_TRUE(stepUntil([&] { return pot(11)->getPlantData()->state == Plant::BUBBLE; }, 10));
    const int asked = game->day().gTime();
    const int patience = pot(11)->patience();
    EXPECT_EQ(patience, ShopDay::WAIT_TIME);
    const PlantMgr::PlantRef record = pot(11)->plantData();
    app.step(patience / 8);
    EXPECT_EQ(pot(11)->bubble().stage(), 1);
    ASSERT_TRUE(stepUntil([&] { return !pot(11)->isSell(); }, patience));
    EXPECT_EQ(game->day().gTime(), asked + patience);
    EXPECT_FALSE(pot(11)->bubble().visible());
    EXPECT_EQ(record->bloom, 0);
    EXPECT_EQ(plants.getDataByPos(11), record);  // still owned, back on its place tomorrow
    EXPECT_EQ(pot(11)->pictureFrame(), 2 * plants.getPlantNumByCate("B,C,D,E,F,G") + ('C' - 'B'));
    // A wilted pot is no destination for the sale: tapping it with empty hands takes nothing.
    tap(pot(11));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(lumi().getPlantData(), nullptr);
}

TEST_F(PlantDay, APotTakesOnlyItsKindsOfPlant) {
    // A cut flower is never set into a pot; a shelf pot takes kinds B to F, a large pot only G.
    startDay(std::string(ItemMgr::START_ITEMS), "A1,1,1,7,0,1@B1,1,1,7,0,10@G1,1,1,7,0,28");
    tap(bucket(1));
    tap(pot(12));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_FALSE(pot(12)->isSell());
    EXPECT_NE(lumi().getPlantData(), nullptr);
    tap(game->day().trash());
    tap(pot(10));
    tap(pot(29));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_FALSE(pot(29)->isSell());
    tap(pot(11));
    ASSERT_TRUE(stepUntilIdle());
    ASSERT_TRUE(pot(11)->isSell());
    EXPECT_EQ(pot(11)->plantData()->code(), "B1");
    EXPECT_EQ(pot(11)->getPlantData()->pos, 11);
    tap(pot(28));
    tap(pot(12));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_FALSE(pot(12)->isSell());
    tap(pot(30));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(pot(30)->plantData()->code(), "G1");
}

struct HandCase {
    const char* name;
    std::vector<int> tools;  // taken in order
    bool carryFlower;        // a bunch of cut flowers in her arms first
    std::vector<bool> taken;
    int left;
    int right;
};

TEST_F(PlantDay, WhatHerHandsTake) {
    startDay();
    const PlantPtr bunch = bucket(1)->getPlantData();
    const PlantPtr potted = pot(10)->getPlantData();
    const HandCase cases[] = {
        {"two cans", {ItemMgr::WATERING, ItemMgr::WATERING}, false, {true, true}, ItemMgr::WATERING, ItemMgr::WATERING},
        {"hands full", {ItemMgr::SEED, ItemMgr::TONIC, ItemMgr::ETC}, false, {true, true, false}, ItemMgr::SEED,
         ItemMgr::TONIC},
        {"no basket without flowers", {ItemMgr::BASKET}, false, {false}, Lumi::EMPTY, Lumi::EMPTY},
        {"no tool with flowers", {ItemMgr::SPRAYER}, true, {false}, Lumi::EMPTY, Lumi::EMPTY},
        {"one wrapping for a bunch", {ItemMgr::WRAPPER, ItemMgr::BASKET}, true, {true, false}, ItemMgr::WRAPPER,
         Lumi::EMPTY},
    };
    for (const HandCase& c : cases) {
        lumi().init();
        if (c.carryFlower) {
            ASSERT_TRUE(lumi().takeHand(0, bunch)) << c.name;
        }
        for (std::size_t i = 0; i < c.tools.size(); ++i) EXPECT_EQ(lumi().takeHand(c.tools[i]), c.taken[i]) << c.name << " " << i;
        EXPECT_EQ(lumi().handL(), c.left) << c.name;
        EXPECT_EQ(lumi().handR(), c.right) << c.name;
    }
    // With something in her hands she lifts no plant; a potted plant takes no wrapping.
    lumi().init();
    ASSERT_TRUE(lumi().takeHand(ItemMgr::SEED));
    EXPECT_FALSE(lumi().takeHand(0, potted));
    lumi().init();
    ASSERT_TRUE(lumi().takeHand(0, potted));
    EXPECT_FALSE(lumi().takeHand(ItemMgr::BASKET));
    // Handing over a tool both hands hold empties the left hand only.
    lumi().init();
    ASSERT_TRUE(lumi().takeHand(ItemMgr::WATERING));
    ASSERT_TRUE(lumi().takeHand(ItemMgr::WATERING));
    EXPECT_TRUE(lumi().chkSendHand(ItemMgr::WATERING));
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
    EXPECT_EQ(lumi().handR(), ItemMgr::WATERING);
    EXPECT_FALSE(lumi().chkSendHand(ItemMgr::TONIC));
    // A bouquet ordered in a basket is not given in a wrapper.
    lumi().init();
    ASSERT_TRUE(lumi().takeHand(0, bunch));
    ASSERT_TRUE(lumi().takeHand(ItemMgr::WRAPPER));
    EXPECT_FALSE(lumi().chkSendHandforCus(Order{Order::PLANT, bunch->data, ItemMgr::BASKET}));
    EXPECT_TRUE(lumi().chkSendHandforCus(Order{Order::PLANT, bunch->data, ItemMgr::WRAPPER}));
    EXPECT_EQ(lumi().getPlantData(), nullptr);
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
}

TEST_F(PlantDay, SpeedAndPackingTimeFollowHerLevel) {
    struct Case {
        int level;
        float speed;
        int workTime;
    };
    const Case cases[] = {{1, 4.5f, 125}, {8, 6.0f, 85}, {15, 8.0f, 45}};
    openShop();
    for (const Case& c : cases) {
        items.setItem(ItemMgr::LUMI, c.level);
        game->updateGame();
        EXPECT_FLOAT_EQ(lumi().speed(), c.speed) << c.level;
        EXPECT_EQ(lumi().workTime(), c.workTime) << c.level;
    }
}

TEST_F(PlantDay, AShopWithoutAPhoneNeverRings) {
    startDay();
    ASSERT_EQ(game->day().getPhone()->level(), 0);
    EXPECT_FALSE(game->day().getPhone()->visible());
    app.step(2000);
    EXPECT_EQ(game->day().getPhone()->state(), Phone::WAIT);
    EXPECT_EQ(dumpDay(*game)["phone"]["state"], "wait");
}

}  // namespace
}  // namespace petalia::test
