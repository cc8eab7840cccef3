#include "game/objects/Cus.h"
#include "game/objects/FloorClip.h"
#include "game/screens/Tutorial.h"
#include "tests/game/day/DayFixture.h"

namespace petalia::test {
namespace {

class TutorialDay : public DayFixture {
protected:
    /// A level-1 player's own shop: the first day starts at once with the tutorial.
    void openFirstDay() {
        items.setData(ItemMgr::START_ITEMS);
        plants.setData(PlantMgr::STARTER_PLANTS);
        game = app.stage().addChild(std::make_unique<InGame>());
        game->setServices({&app.juggler(), &random, &art});
        game->setHud(&hud);
        game->day().setLevel(1);
        game->initialize();
        ASSERT_TRUE(game->day().tutoFlag());
        ASSERT_TRUE(stepUntil([&] { return game->tutorial().target() != nullptr; }, 120));
    }
};

TEST_F(TutorialDay, EveryStepPointsAtItsOneTargetAndTheDayEndsWithSixExperience) {
    openFirstDay();
    EXPECT_EQ(game->day().gameState(), ShopDay::GAME_PLAY);
    EXPECT_EQ(game->day().timeLeft(), (std::pair<int, int>{0, 0}));
    struct Expect {
        int step;
        FloorObject* target;
        float offsetX, offsetY;
    };
    FloorObject* sprayer = game->day().tool(ItemMgr::SPRAYER);
    FloorObject* pesticide = game->day().tool(ItemMgr::PESTICIDE);
    FloorObject* watering = game->day().tool(ItemMgr::WATERING);
    FloorObject* tonic = game->day().tool(ItemMgr::TONIC);
    FloorObject* wrapper = game->day().tool(ItemMgr::WRAPPER);
    FloorObject* thePot = pot(16);
    const Expect steps[] = {
        {0, sprayer, -12, -50},     {1, bucket(1), -15, -70}, {2, pesticide, -12, -50},    {3, bucket(1), -15, -50},
        {4, watering, -12, -50},    {5, thePot, -14, -55},    {6, thePot, -14, -50},       {7, game->day().table(), 40, -40},
        {8, game->day().table(), 40, -40}, {9, thePot, -14, -55},   {10, tonic, -12, -50},       {11, thePot, -15, -55},
        {13, bucket(1), -15, -50},  {14, wrapper, -12, -50},  {15, game->day().counter(), 26, -70},
    };
    for (const Expect& e : steps) {
        SCOPED_TRACE(e.step);
        ASSERT_EQ(game->tutorial().tutoStep(), e.step);
        ASSERT_EQ(game->tutorial().target(), e.target);
        ASSERT_TRUE(game->tutorial().arrow()->visible());
        EXPECT_FLOAT_EQ(game->tutorial().arrow()->x(), e.target->x() + e.offsetX);
        EXPECT_FLOAT_EQ(game->tutorial().arrow()->y(), e.target->y() + e.offsetY);
        // A touch anywhere else does nothing.
        const Destination* busyWith = game->day().nowDest();
        tap(game->day().trash());
        tap(bucket(2));
        EXPECT_EQ(game->day().nowDest(), busyWith);
        EXPECT_TRUE(game->day().lumiPath().empty());
        // The target touched twice still moves the tutorial on by one step.
        tap(e.target);
        tap(e.target);
        if (e.step == 11) {
            ASSERT_TRUE(stepUntil([&] { return game->tutorial().tutoStep() == 12; }, 600));
            ASSERT_TRUE(stepUntil([&] { return game->tutorial().tutoStep() == 13; }, 900));
            EXPECT_EQ(game->day().cusCount(), 1);
            const Cus* first = game->day().getWaitCus()[0];
            ASSERT_NE(first, nullptr);
            ASSERT_TRUE(first->order().has_value());
            EXPECT_EQ(first->order()->plant, bucket(1)->plantData());
            EXPECT_EQ(first->order()->wrap, ItemMgr::WRAPPER);
            continue;
        }
        ASSERT_TRUE(stepUntil([&] { return game->tutorial().tutoStep() == e.step + 1; }, 900));
        if (e.step != 15) {
            ASSERT_TRUE(stepUntil([&] { return game->tutorial().target() != nullptr; }, 300));
        }
    }
    EXPECT_EQ(game->tutorial().tutoStep(), 16);
    EXPECT_TRUE(game->day().clearFlag());
    EXPECT_FALSE(game->tutorial().arrow()->visible());
    EXPECT_EQ(game->day().getDayExp(), 6);
    EXPECT_EQ(game->day().cusServed(), 1);
    ASSERT_TRUE(stepUntil([&] { return game->day().gameState() == ShopDay::GAME_OVER_READY; }, 600));
    EXPECT_EQ(game->day().cusCount(), 1);
    EXPECT_EQ(game->day().timeLeft(), (std::pair<int, int>{0, 0}));
}

TEST_F(TutorialDay, PlantsAskNothingOfTheirOwnAndTheCustomerWaitsForEver) {
    openFirstDay();
    app.step(3000);
    EXPECT_EQ(game->tutorial().tutoStep(), 0);
    for (int place : {10, 22, 23}) EXPECT_EQ(pot(place)->getPlantData()->order, 0) << place;
    for (int place : {2, 3}) EXPECT_EQ(bucket(place)->getPlantData()->order, 0) << place;
    EXPECT_EQ(game->day().cusCount(), 0);
    EXPECT_FALSE(game->day().clearFlag());
}

TEST_F(TutorialDay, ItStartsAgainFromTheFirstStepWhileTheLevelIsOneAndNeverOnAVisit) {
    openFirstDay();
    tap(game->day().tool(ItemMgr::SPRAYER));
    ASSERT_TRUE(stepUntil([&] { return game->tutorial().tutoStep() == 1; }, 300));
    game->disposeTemporarily();
    game->initialize();
    ASSERT_TRUE(game->day().tutoFlag());
    EXPECT_EQ(game->tutorial().tutoStep(), 0);
    ASSERT_TRUE(stepUntil([&] { return game->tutorial().target() == game->day().tool(ItemMgr::SPRAYER); }, 120));
    EXPECT_EQ(dumpDay(*game)["tutorial"]["target"],
              (nlohmann::json{{"kind", "tool"}, {"name", "TableObj_sprayer"}, {"item", "SPRAYER"}}));

    game->disposeTemporarily();
    game->initialize(true, 1, std::string(ItemMgr::START_ITEMS), std::string(PlantMgr::STARTER_PLANTS), "friend");
    EXPECT_FALSE(game->day().tutoFlag());
    EXPECT_EQ(dumpDay(*game)["tutorial"], nullptr);
}

}  // namespace
}  // namespace petalia::test
