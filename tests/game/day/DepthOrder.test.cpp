#include "tests/game/day/DayFixture.h"

namespace petalia::test {
namespace {

using DepthOrder = DayFixture;

std::ptrdiff_t indexOf(const InGame& game, const engine::DisplayObject* object) { return game.getChildIndex(object); }

TEST_F(DepthOrder, AWalkerPassesInFrontOfAndBehindTheFurniture) {
    startDay();
    const std::vector<const FloorObject*> furniture{
        game->tool(ItemMgr::WATERING), game->tool(ItemMgr::TONIC), game->tool(ItemMgr::SPRAYER),
        game->tool(ItemMgr::PESTICIDE), game->tool(ItemMgr::SEED), game->tool(ItemMgr::ETC),
        game->counter(),                game->trash()};
    // From her place by the counter up to the watering can and down to the trash: she crosses
    // both rows of tools.
    tap(game->tool(ItemMgr::WATERING));
    tap(game->trash());
    int inFront = 0;
    int behind = 0;
    float previousY = lumi().y();
    while (game->nowDest() != nullptr || lumi().walking()) {
        app.step();
        ASSERT_LT(game->gTime(), 2000);
        // The order is sorted every 4th frame, before she moves in that frame.
        if (game->gTime() % InGame::FRAME_SKIP == 0) {
            for (const FloorObject* object : furniture) {
                if (previousY > object->y()) {
                    ASSERT_GT(indexOf(*game, game->lumi()), indexOf(*game, object)) << object->touchArea()->name();
                    ++inFront;
                } else if (previousY < object->y()) {
                    ASSERT_LT(indexOf(*game, game->lumi()), indexOf(*game, object)) << object->touchArea()->name();
                    ++behind;
                }
            }
        }
        previousY = lumi().y();
    }
    EXPECT_GT(inFront, 0);
    EXPECT_GT(behind, 0);
}

TEST_F(DepthOrder, AtOneHeightTheLeftObjectIsInFrontAndTheRightBucketOfARowToo) {
    startDay();
    app.step(InGame::FRAME_SKIP);
    // Pots 10 and 11 stand at the same height: the left one is drawn in front.
    EXPECT_GT(indexOf(*game, pot(10)), indexOf(*game, pot(11)));
    // Buckets of a row stand one point lower each to the right: the right one is in front.
    EXPECT_GT(indexOf(*game, bucket(3)), indexOf(*game, bucket(2)));
    EXPECT_GT(indexOf(*game, bucket(2)), indexOf(*game, bucket(1)));
    // Lower on the screen is in front: the front row of pots before the back row.
    EXPECT_GT(indexOf(*game, pot(13)), indexOf(*game, pot(10)));
    // The depth objects stay together after the fixed furniture.
    std::ptrdiff_t lowest = indexOf(*game, game->depthObjects().front());
    for (const engine::DisplayObject* object : game->depthObjects()) lowest = std::min(lowest, indexOf(*game, object));
    EXPECT_EQ(lowest, static_cast<std::ptrdiff_t>(InGame::DEPTH_BASE));
}

}  // namespace
}  // namespace petalia::test
