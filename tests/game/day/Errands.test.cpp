#include "game/objects/Alba.h"
#include "tests/game/day/DayFixture.h"

namespace petalia::test {
namespace {

using Errands = DayFixture;

std::string withPhone() {
    std::string items(ItemMgr::START_ITEMS);
    // The ninth piece is the phone.
    std::size_t at = 0;
    for (int i = 0; i < ItemMgr::PHONE; ++i) at = items.find(',', at) + 1;
    items[at] = '1';
    return items;
}

TEST_F(Errands, AThirstyPotIsWateredWithTheWateringCan) {
    startDay();
    ASSERT_TRUE(stepUntil([&] { return pot(10)->getPlantData()->state == Plant::BUBBLE; }, 10));
    ASSERT_EQ(pot(10)->getPlantData()->order, ItemMgr::WATERING);
    EXPECT_TRUE(pot(10)->bubble().visible());

    tap(game->day().tool(ItemMgr::WATERING));
    tap(pot(10));
    ASSERT_TRUE(stepUntilIdle());
    const PlantPtr& plant = pot(10)->getPlantData();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->state, Plant::WAIT);
    EXPECT_EQ(plant->order, 0);
    EXPECT_EQ(plant->time, 0);
    EXPECT_EQ(plant->data->bloom, pot(10)->bloomStep());
    EXPECT_FALSE(pot(10)->bubble().visible());
    EXPECT_EQ(game->day().getDayExp(), 1);
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
    EXPECT_EQ((GridCell{lumi().dx(), lumi().dy()}), (GridCell{pot(10)->dx(), pot(10)->dy()}));
    EXPECT_EQ(dumpDay(*game)["pots"][0]["plant"]["request"], nullptr);
}

TEST_F(Errands, ABucketIsSprayed) {
    startDay();
    ASSERT_TRUE(stepUntil([&] { return bucket(1)->getPlantData()->state == Plant::BUBBLE; }, 10));
    ASSERT_EQ(bucket(1)->getPlantData()->order, ItemMgr::SPRAYER);

    tap(game->day().tool(ItemMgr::SPRAYER));
    tap(bucket(1));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(bucket(1)->getPlantData()->state, Plant::WAIT);
    EXPECT_EQ(bucket(1)->getPlantData()->order, 0);
    EXPECT_EQ(game->day().getDayExp(), 1);
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
    // The other buckets still ask.
    EXPECT_EQ(bucket(2)->getPlantData()->order, ItemMgr::SPRAYER);
}

TEST_F(Errands, APotIsCarriedToTheSunlightTableAndBack) {
    startDay();
    // The draws of the first requests: three buckets (one draw each), then each planted pot
    // draws its next delay and its request; the pot at place 16 draws sunlight.
    for (double r : {0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.95}) random.push(r);
    ASSERT_TRUE(stepUntil([&] { return pot(16)->getPlantData()->state == Plant::BUBBLE; }, 10));
    ASSERT_EQ(pot(16)->getPlantData()->order, ItemMgr::STABLE);
    ASSERT_EQ(pot(10)->getPlantData()->order, ItemMgr::WATERING);
    const PlantMgr::PlantRef sunny = pot(16)->plantData();

    tap(pot(16));
    ASSERT_TRUE(stepUntil([&] { return lumi().getPlantData() != nullptr; }, 400));
    EXPECT_FALSE(pot(16)->isSell());
    EXPECT_EQ(dumpDay(*game)["lumi"]["plant"]["code"], sunny->code());

    tap(game->day().table());
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(lumi().getPlantData(), nullptr);
    ASSERT_NE(game->day().table()->plant(), nullptr);
    EXPECT_EQ(game->day().table()->plant()->data, sunny);
    EXPECT_EQ(game->day().table()->plant()->order, 0);
    EXPECT_TRUE(game->day().table()->sunning());
    EXPECT_EQ(game->day().getDayExp(), 1);

    // While the sun shines she cannot lift it.
    tap(game->day().table());
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_NE(game->day().table()->plant(), nullptr);
    EXPECT_EQ(lumi().getPlantData(), nullptr);

    ASSERT_TRUE(stepUntil([&] { return !game->day().table()->sunning(); }, 30 * 7));
    tap(game->day().table());
    ASSERT_TRUE(stepUntil([&] { return lumi().getPlantData() != nullptr; }, 100));
    EXPECT_EQ(game->day().table()->plant(), nullptr);
    tap(pot(16));
    ASSERT_TRUE(stepUntilIdle());
    ASSERT_TRUE(pot(16)->isSell());
    EXPECT_EQ(pot(16)->plantData(), sunny);
    EXPECT_EQ(pot(16)->getPlantData()->state, Plant::WAIT);
    EXPECT_EQ(pot(16)->getPlantData()->pos, 16);
}

TEST_F(Errands, AWaterAskingPotIsRefusedByTheSunlightTable) {
    startDay();
    ASSERT_TRUE(stepUntil([&] { return pot(10)->getPlantData()->state == Plant::BUBBLE; }, 10));
    tap(pot(10));
    tap(game->day().table());
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(game->day().table()->plant(), nullptr);
    ASSERT_NE(lumi().getPlantData(), nullptr);
    EXPECT_EQ(lumi().getPlantData()->order, ItemMgr::WATERING);
    EXPECT_EQ(game->day().getDayExp(), 0);
}

TEST_F(Errands, PestsAreRemovedWithThePesticide) {
    startDay();
    ASSERT_TRUE(stepUntil([&] { return bucket(1)->isbug(); }, 1200));
    EXPECT_TRUE(dumpDay(*game)["buckets"][0]["plant"]["bug"]);
    tap(game->day().tool(ItemMgr::PESTICIDE));
    tap(bucket(1));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_FALSE(bucket(1)->isbug());
    EXPECT_EQ(game->day().getDayExp(), 1);
    // The flowers still ask for the sprayer: the pesticide met no request of theirs.
    EXPECT_EQ(bucket(1)->getPlantData()->order, ItemMgr::SPRAYER);
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
}

TEST_F(Errands, AWrongToolIsThrownInTheTrash) {
    startDay();
    ASSERT_TRUE(stepUntil([&] { return pot(10)->getPlantData()->state == Plant::BUBBLE; }, 10));
    tap(game->day().tool(ItemMgr::TONIC));
    tap(pot(10));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(lumi().handL(), ItemMgr::TONIC);
    EXPECT_EQ(pot(10)->getPlantData()->order, ItemMgr::WATERING);

    tap(game->day().trash());
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
    EXPECT_EQ(lumi().handR(), Lumi::EMPTY);
    EXPECT_EQ(pot(10)->getPlantData()->order, ItemMgr::WATERING);
    EXPECT_EQ(game->day().getDayExp(), 0);
}

TEST_F(Errands, ABunchInTheTrashMarksNoPlaceButAPotPlantIsGoneForTheDay) {
    startDay();
    tap(bucket(2));
    tap(game->day().trash());
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_TRUE(bucket(2)->isSell());

    tap(pot(22));
    tap(game->day().trash());
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_FALSE(pot(22)->isSell());
    EXPECT_EQ(plants.getDataByPos(22)->bloom, 0);
    EXPECT_EQ(dumpDay(*game)["pots"][12]["plant"], nullptr);
}

TEST_F(Errands, TouchesQueueInOrderAndMarkersFollowTheQueue) {
    startDay();
    tap(game->day().trash());
    for (int i = 0; i < 3; ++i) tap(game->day().counter());
    tap(game->day().tool(ItemMgr::WATERING));

    EXPECT_EQ(game->day().nowDest(), game->day().trash());
    ASSERT_EQ(game->day().lumiPath().size(), 2u);
    EXPECT_EQ(game->day().lumiPath()[0], game->day().counter());
    EXPECT_EQ(game->day().lumiPath()[1], game->day().tool(ItemMgr::WATERING));
    EXPECT_EQ(game->day().trash()->chk(), Destination::CHK_CURRENT);
    EXPECT_EQ(game->day().counter()->chk(), Destination::CHK_QUEUED);
    EXPECT_EQ(game->day().tool(ItemMgr::WATERING)->chk(), Destination::CHK_QUEUED);
    EXPECT_EQ(game->day().tool(ItemMgr::TONIC)->chk(), Destination::CHK_NONE);
    const auto day = dumpDay(*game);
    EXPECT_EQ(day["lumi"]["destination"], "Trash");
    EXPECT_EQ(day["lumi"]["queue"], (nlohmann::json{"Counter", "TableObj_watering"}));
    EXPECT_EQ(day["trash"]["chk"], Destination::CHK_CURRENT);
    EXPECT_EQ(day["counter"]["chk"], Destination::CHK_QUEUED);
    ASSERT_EQ(day["tools"].size(), 8u);
    for (const auto& tool : day["tools"]) {
        EXPECT_EQ(tool["chk"], tool["item"] == "WATERING" ? Destination::CHK_QUEUED : Destination::CHK_NONE) << tool["name"];
    }

    ASSERT_TRUE(stepUntil([&] { return game->day().nowDest() == game->day().counter(); }, 300));
    EXPECT_EQ(game->day().trash()->chk(), Destination::CHK_NONE);
    EXPECT_EQ(game->day().counter()->chk(), Destination::CHK_CURRENT);
    EXPECT_EQ(game->day().tool(ItemMgr::WATERING)->chk(), Destination::CHK_QUEUED);
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(game->day().tool(ItemMgr::WATERING)->chk(), Destination::CHK_NONE);
    EXPECT_EQ(lumi().handL(), ItemMgr::WATERING);
}

TEST_F(Errands, ALongPressTakesAQueuedErrandOutButNeverTheCurrentOne) {
    startDay();
    tap(game->day().trash());
    tap(game->day().counter());
    tap(game->day().tool(ItemMgr::WATERING));
    const engine::Point counter = game->day().counter()->touchPoint();

    app.touch(engine::TouchPhase::BEGAN, counter.x, counter.y);
    app.step(14);
    EXPECT_EQ(game->day().counter()->chk(), Destination::CHK_QUEUED);
    app.step(2);
    EXPECT_EQ(game->day().counter()->chk(), Destination::CHK_NONE);
    ASSERT_EQ(game->day().lumiPath().size(), 1u);
    app.touch(engine::TouchPhase::ENDED, counter.x, counter.y);
    app.step();
    ASSERT_EQ(game->day().lumiPath().size(), 1u);
    EXPECT_EQ(game->day().lumiPath()[0], game->day().tool(ItemMgr::WATERING));

    // Held on the errand she is on now: nothing is cut, and lifting the finger adds nothing.
    const engine::Point trash = game->day().trash()->touchPoint();
    app.touch(engine::TouchPhase::BEGAN, trash.x, trash.y);
    app.step(20);
    app.touch(engine::TouchPhase::ENDED, trash.x, trash.y);
    app.step();
    EXPECT_EQ(game->day().nowDest(), game->day().trash());
    EXPECT_EQ(game->day().lumiPath().size(), 1u);

    // Held on an object that is not queued: lifting the finger queues it like a tap.
    app.touch(engine::TouchPhase::BEGAN, counter.x, counter.y);
    app.step(20);
    app.touch(engine::TouchPhase::ENDED, counter.x, counter.y);
    app.step();
    ASSERT_EQ(game->day().lumiPath().size(), 2u);
    EXPECT_EQ(game->day().lumiPath()[1], game->day().counter());
    EXPECT_EQ(game->day().counter()->chk(), Destination::CHK_QUEUED);

    // A quick tap on a queued object leaves it queued.
    tap(game->day().counter());
    EXPECT_EQ(game->day().lumiPath().size(), 2u);
}

TEST_F(Errands, APhoneOrderIsTakenAndItsGoodsDelivered) {
    startDay(withPhone());
    ASSERT_EQ(game->day().getPhone()->ringDelay(), 600);
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BELL; }, 700));
    EXPECT_EQ(game->day().gTime(), 600);

    tap(game->day().getPhone());
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BUBBLE; }, 300));
    ASSERT_TRUE(game->day().getPhone()->order().has_value());
    const Order order = *game->day().getPhone()->order();
    // The first draw asks for a bouquet, of the first bucket's flowers, in a basket.
    ASSERT_EQ(order.type, Order::PLANT);
    EXPECT_EQ(order.plant->code(), "A1");
    EXPECT_EQ(order.wrap, ItemMgr::BASKET);
    EXPECT_EQ(dumpDay(*game)["phone"]["order"],
              (nlohmann::json{{"type", "plant"}, {"plant", "A1"}, {"wrap", "BASKET"}, {"pos", 1}}));

    tap(bucket(1));
    tap(game->day().tool(ItemMgr::BASKET));
    tap(game->day().getPhone());
    ASSERT_TRUE(stepUntil([&] { return lumi().working(); }, 400));
    EXPECT_EQ(lumi().handL(), ItemMgr::BASKET);
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::ACT; }, 400));
    EXPECT_EQ(lumi().getPlantData(), nullptr);
    EXPECT_EQ(lumi().handL(), Lumi::EMPTY);
    EXPECT_EQ(game->day().getPhone()->goods().layerNames(),
              (std::vector<std::string>{"basket:0", "flower:0", "basket_cover:0"}));
    EXPECT_TRUE(bucket(1)->isSell());  // a bucket's stock never runs out

    // The delivery worker is sent 3 s later, fetches the goods and the phone waits for its
    // next ring.
    app.step(88);
    EXPECT_FALSE(game->day().getVAlba()[3]->visible());
    ASSERT_TRUE(stepUntil([&] { return game->day().getVAlba()[3]->visible(); }, 5));
    EXPECT_EQ(game->day().getPhone()->state(), Phone::ACT);
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::WAIT; }, 200));
    EXPECT_FALSE(game->day().getPhone()->order().has_value());
}

TEST_F(Errands, ThePhoneRingsOutWhenNobodyAnswers) {
    startDay(withPhone());
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BELL; }, 700));
    app.step(Phone::RING_TIME - 1);
    EXPECT_EQ(game->day().getPhone()->state(), Phone::BELL);
    app.step();
    EXPECT_EQ(game->day().getPhone()->state(), Phone::WAIT);
    EXPECT_EQ(game->day().getPhone()->ringDelay(), 750);
}

}  // namespace
}  // namespace petalia::test
