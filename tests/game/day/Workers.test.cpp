#include "game/objects/Alba.h"
#include "tests/game/day/CustomersFixture.h"

namespace petalia::test {
namespace {

class Workers : public CustomersFixture {
protected:
    [[nodiscard]] Alba& worker(std::size_t index) const { return *game->day().getVAlba()[index]; }
    [[nodiscard]] Alba& bucketWorker() const { return worker(0); }
    [[nodiscard]] Alba& potWorker() const { return worker(1); }
    [[nodiscard]] Alba& carrier() const { return worker(3); }

    // Until the worker stands still with nothing to do.
    bool stepUntilResting(const Alba& alba, int limit = 2000) {
        return stepUntil([&] { return !alba.walking() && alba.destination() == nullptr; }, limit);
    }
    [[nodiscard]] static GridCell cellOf(const Alba& alba) { return {alba.dx(), alba.dy()}; }
};

TEST_F(Workers, HiredByTheirItemsWithTheirLevelsSpeedsAndTools) {
    struct Case {
        int item;
        int level;
        std::size_t worker;
        float speed;
        int frm;
        int handL;
        int handR;
    };
    const Case cases[] = {
        {ItemMgr::ALBA1, 1, 0, 2.5f, 1, ItemMgr::SPRAYER, Alba::EMPTY},
        {ItemMgr::ALBA1, 4, 0, 4.0f, 2, ItemMgr::SPRAYER, ItemMgr::PESTICIDE},
        {ItemMgr::ALBA1, 6, 0, 5.0f, 2, ItemMgr::SPRAYER, ItemMgr::PESTICIDE},
        {ItemMgr::ALBA2, 3, 1, 3.5f, 1, ItemMgr::WATERING, Alba::EMPTY},
        {ItemMgr::ALBA2, 5, 1, 4.5f, 2, ItemMgr::WATERING, ItemMgr::PESTICIDE},
        {ItemMgr::ALBA3, 2, 2, Alba::BASE_SPEED, 1, Alba::EMPTY, Alba::EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " at level " + std::to_string(c.level));
        if (game != nullptr) game->removeFromParent();
        openShop(itemsWith({{c.item, c.level}}));
        const Alba& alba = worker(c.worker);
        EXPECT_TRUE(alba.visible());
        EXPECT_EQ(alba.level(), c.level);
        EXPECT_FLOAT_EQ(alba.speed(), c.speed);
        EXPECT_EQ(alba.frm(), c.frm);
        EXPECT_EQ(alba.handL(), c.handL);
        EXPECT_EQ(alba.handR(), c.handR);
        for (std::size_t other = 0; other < 4; ++other) {
            if (other != c.worker) {
                EXPECT_FALSE(worker(other).visible()) << other;
            }
        }
    }
}

TEST_F(Workers, TheBucketWorkerSpraysTheNearestFirstAndRestsAfterTheLast) {
    startDay(itemsWith({{ItemMgr::ALBA1, 1}}));
    ASSERT_TRUE(stepUntil([&] { return bucket(1)->getPlantData()->order == ItemMgr::SPRAYER; }, 10));
    // From (4, 2): bucket 3 at distance 2, bucket 2 at 3, bucket 1 at 4.
    std::vector<std::string> visits;
    ASSERT_TRUE(stepUntil(
        [&] {
            const auto* place = dynamic_cast<const PlantPlace*>(bucketWorker().destination());
            if (place != nullptr && (visits.empty() || visits.back() != std::to_string(place->pos()))) {
                visits.push_back(std::to_string(place->pos()));
            }
            return visits.size() == 3 && bucketWorker().destination() != nullptr &&
                   dynamic_cast<const PlantPlace*>(bucketWorker().destination()) == nullptr;
        },
        2000));
    EXPECT_EQ(visits, (std::vector<std::string>{"3", "2", "1"}));
    ASSERT_TRUE(stepUntilResting(bucketWorker()));
    EXPECT_EQ(cellOf(bucketWorker()), (GridCell{4, 2}));
    for (int place = 1; place <= 3; ++place) EXPECT_EQ(bucket(place)->getPlantData()->order, 0) << place;
    EXPECT_EQ(game->day().getDayExp(), 3);
    EXPECT_EQ(dumpDay(*game)["workers"][0]["job"], "idle");
    EXPECT_EQ(dumpDay(*game)["workers"][0]["target"], nullptr);
}

TEST_F(Workers, OnEqualDistanceTheLowerPlaceWins) {
    // From (4, 2) bucket 1 at (0, 0) and bucket 4 at (0, 2) are both 4 cells away.
    startDay(itemsWith({{ItemMgr::ALBA1, 1}}), "A1,1,1,7,0,1@A4,1,1,7,0,4");
    ASSERT_TRUE(stepUntil([&] { return bucketWorker().destination() != nullptr; }, 10));
    EXPECT_EQ(bucketWorker().destination(), bucket(1));
}

TEST_F(Workers, ThePotWorkerWatersWithoutRaisingBloom) {
    startDay(itemsWith({{ItemMgr::ALBA2, 1}}));
    ASSERT_TRUE(stepUntil([&] { return pot(16)->getPlantData()->order == ItemMgr::WATERING; }, 10));
    const int bloom = pot(16)->plantData()->bloom;
    ASSERT_TRUE(stepUntil([&] { return pot(16)->getPlantData()->order == 0; }, 2000));
    EXPECT_EQ(pot(16)->plantData()->bloom, bloom);
    EXPECT_GE(game->day().getDayExp(), 1);
    ASSERT_TRUE(stepUntilResting(potWorker()));
    EXPECT_EQ(cellOf(potWorker()), (GridCell{11, 2}));
    for (int place : {10, 16, 22, 23}) EXPECT_EQ(pot(place)->getPlantData()->order, 0) << place;
    EXPECT_EQ(game->day().getDayExp(), 4);
}

TEST_F(Workers, PestsAreKilledOnlyFromPictureTwoOn) {
    for (const int level : {3, 4}) {
        SCOPED_TRACE(level);
        if (game != nullptr) game->removeFromParent();
        startDay(itemsWith({{ItemMgr::ALBA1, level}}));
        ASSERT_TRUE(stepUntil([&] { return bucket(1)->getPlantData()->order == ItemMgr::SPRAYER; }, 10));
        ASSERT_TRUE(stepUntil([&] { return bucket(1)->getPlantData()->order == 0; }, 2000));
        ASSERT_TRUE(stepUntilResting(bucketWorker()));
        const int exp = game->day().getDayExp();
        // Pests with no request: only a worker holding a pesticide walks there.
        bucket(2)->setBug();
        ASSERT_FALSE(bucket(2)->getPlantData()->order);
        app.step(400);
        EXPECT_EQ(bucket(2)->isbug(), level < 4);
        EXPECT_EQ(game->day().getDayExp(), level < 4 ? exp : exp + 1);
        EXPECT_EQ(cellOf(bucketWorker()), (GridCell{4, 2}));
    }
}

TEST_F(Workers, ThePestAlarmIsMetOnlyWithAPesticide) {
    for (const int level : {1, 4}) {
        SCOPED_TRACE(level);
        if (game != nullptr) game->removeFromParent();
        startDay(itemsWith({{ItemMgr::ALBA2, level}}));
        ASSERT_TRUE(stepUntil([&] { return pot(16)->getPlantData()->order == ItemMgr::WATERING; }, 10));
        ASSERT_TRUE(stepUntil([&] { return pot(16)->getPlantData()->order == 0; }, 2000));
        ASSERT_TRUE(stepUntilResting(potWorker()));
        game->day().setBugBubble();
        app.step(600);
        EXPECT_EQ(pot(16)->getPlantData()->order, level < 4 ? ItemMgr::PESTICIDE : 0);
    }
}

TEST_F(Workers, TheWordOfMouthWorkerWorksOnTheFirstFrameAndEveryTenSeconds) {
    startDay(itemsWith({{ItemMgr::ALBA3, 1}}));
    const Alba& alba3 = worker(2);
    EXPECT_EQ(alba3.style(), "d");
    app.step();
    // The fallback draw 0.001 picks the first of the four: 1 + floor(4 x 0.001).
    EXPECT_EQ(alba3.style(), "work1");
    EXPECT_EQ(alba3.workCount(), 0);
    app.step(Alba::WORK_TIME - 1);
    EXPECT_EQ(alba3.workCount(), Alba::WORK_TIME - 1);
    random.push(0.8);
    app.step(1);
    EXPECT_EQ(alba3.workCount(), 0);
    EXPECT_EQ(alba3.style(), "work4");
    EXPECT_EQ(cellOf(alba3), (GridCell{4, 7}));
    // Its word of mouth is the ALBA3 etc row: 20 at level 1, from the item catalogue.
    EXPECT_EQ(game->day().popNum(), 20);
}

TEST_F(Workers, ThePhoneSaleIsPaidWhenTheCarrierPicksTheGoodsUp) {
    startDay(itemsWith({{ItemMgr::PHONE, 1}}));
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BELL; }, 700));
    tap(game->day().getPhone());
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::BUBBLE; }, 300));
    tap(bucket(1));
    tap(game->day().tool(ItemMgr::BASKET));
    tap(game->day().getPhone());
    ASSERT_TRUE(stepUntil([&] { return game->day().getPhone()->state() == Phone::ACT; }, 600));
    const int gold = game->day().getDayGold();
    EXPECT_FALSE(carrier().visible());

    // 3 s later he comes for the goods: nothing is paid while he walks to the pickup point.
    ASSERT_TRUE(stepUntil([&] { return carrier().visible(); }, 100));
    EXPECT_FALSE(carrier().isClear());
    EXPECT_EQ(dumpDay(*game)["workers"][3]["target"], "JPoint(8,7)");
    EXPECT_EQ(game->day().getDayGold(), gold);
    ASSERT_TRUE(stepUntil([&] { return carrier().goods().has_value(); }, 200));
    EXPECT_EQ(cellOf(carrier()), (GridCell{8, 7}));
    EXPECT_EQ(game->day().getPhone()->state(), Phone::WAIT);
    EXPECT_EQ(game->day().getDayGold() - gold, 200 + 20 + 10);
    EXPECT_EQ(dumpDay(*game)["workers"][3]["goods"], (nlohmann::json{{"type", "plant"}, {"plant", "A1"}, {"wrap", "BASKET"}, {"pos", 1}}));

    // Without a skeleton his pose ends at once and he walks out through the door.
    ASSERT_TRUE(stepUntil([&] { return !carrier().visible(); }, 200));
    EXPECT_EQ(cellOf(carrier()), (GridCell{7, 8}));
    EXPECT_FALSE(carrier().goods().has_value());
    EXPECT_TRUE(carrier().isClear());
}

}  // namespace
}  // namespace petalia::test
