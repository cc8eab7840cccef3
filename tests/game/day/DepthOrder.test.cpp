#include "tests/game/day/DayFixture.h"

namespace petalia::test {
namespace {

using DepthOrder = DayFixture;

// The drawing place among the floor's objects.
std::ptrdiff_t indexOf(const engine::DisplayObject* object) {
    return object->parent()->getChildIndex(object);
}

TEST_F(DepthOrder, AWalkerPassesInFrontOfAndBehindTheFurniture) {
    startDay();
    const std::vector<const FloorObject*> furniture{
        game->day().tool(ItemMgr::WATERING), game->day().tool(ItemMgr::TONIC), game->day().tool(ItemMgr::SPRAYER),
        game->day().tool(ItemMgr::PESTICIDE), game->day().tool(ItemMgr::SEED), game->day().tool(ItemMgr::ETC),
        game->day().counter(),                game->day().trash()};
    // From her place by the counter up to the watering can and down to the trash: she crosses
    // both rows of tools.
    tap(game->day().tool(ItemMgr::WATERING));
    tap(game->day().trash());
    int inFront = 0;
    int behind = 0;
    float previousY = lumi().y();
    while (game->day().nowDest() != nullptr || lumi().walking()) {
        app.step();
        ASSERT_LT(game->day().gTime(), 2000);
        // The order is sorted every 4th frame, before she moves in that frame.
        if (game->day().gTime() % ShopDay::FRAME_SKIP == 0) {
            for (const FloorObject* object : furniture) {
                if (previousY > object->y()) {
                    ASSERT_GT(indexOf(game->day().lumi()), indexOf(object)) << object->touchArea()->name();
                    ++inFront;
                } else if (previousY < object->y()) {
                    ASSERT_LT(indexOf(game->day().lumi()), indexOf(object)) << object->touchArea()->name();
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
    app.step(ShopDay::FRAME_SKIP);
    // Pots 10 and 11 stand at the same height: the left one is drawn in front.
    EXPECT_GT(indexOf(pot(10)), indexOf(pot(11)));
    // Buckets of a row stand one point lower each to the right: the right one is in front.
    EXPECT_GT(indexOf(bucket(3)), indexOf(bucket(2)));
    EXPECT_GT(indexOf(bucket(2)), indexOf(bucket(1)));
    // Lower on the screen is in front: the front row of pots before the back row.
    EXPECT_GT(indexOf(pot(13)), indexOf(pot(10)));
    // The depth objects stay together after the fixed furniture.
    std::ptrdiff_t lowest = indexOf(game->day().depthObjects().front());
    for (const engine::DisplayObject* object : game->day().depthObjects()) lowest = std::min(lowest, indexOf(object));
    EXPECT_EQ(lowest, static_cast<std::ptrdiff_t>(ShopDay::DEPTH_BASE));
}

}  // namespace
}  // namespace petalia::test
