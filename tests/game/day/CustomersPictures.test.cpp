// Customers drawn for real from the generated pictures, at the stage's size and at twice it:
// the waiting line with its bubbles, a customer at the end of its patience, one leaving angry
// and one served with a heart. The pictures are kept in PETALIA_DAY_PICTURES (or the temporary
// folder) for looking at.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/Counter.h"
#include "game/objects/Cus.h"
#include "game/objects/PopCusOrder.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/TableObj.h"
#include "game/path/FloorGrid.h"
#include "game/screens/InGame.h"
#include "tests/game/day/PictureWorld.h"
#include "tests/support/PngPicture.h"

namespace petalia::test {
namespace {

using testsupport::Picture;
using testsupport::readPicture;

/// A box of stage points around a point: `left`, `right`, `up` and `down` of it.
struct Box {
    int left, up, right, down;
};

/// Pixels that differ between two pictures inside a box around (x, y), in stage points.
int changedAround(const Picture& a, const Picture& b, engine::Point at, Box box, int scale) {
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    return testsupport::changedIn(a, b, x - box.left, y - box.up, x + box.right, y + box.down, scale);
}

// The whole floor's items at their highest levels: customers come in every 163 frames.
std::string busyShop(const ItemMgr& items) {
    std::string levels;
    for (int id = 0; id < ItemMgr::MAX_ITEM; ++id) {
        const int level = id == ItemMgr::PHONE ? 0 : items.getMaxLv(id);
        levels += (levels.empty() ? "" : ",") + std::to_string(level);
    }
    return levels;
}

class CustomersPictures : public ::testing::TestWithParam<int> {};

TEST_P(CustomersPictures, TheLineItsBubblesAndMoods) {
    if (!picturesGenerated()) GTEST_SKIP() << "this build generates no pictures";
    const int scale = GetParam();
    const auto folder = picturesFolder();
    // No looks at buckets or pots; every customer asks for paper-wrapped flowers of bucket 2.
    PictureWorld world(scale, "petalia-customer-pictures", folder, 0.5);
    engine::sdl::InProcessApp& app = world.app;
    ItemMgr items;
    PlantMgr plants;
    items.setData(busyShop(items));
    plants.setData(PlantMgr::STARTER_PLANTS);

    InGame* game = app.stage().addChild(std::make_unique<InGame>());
    game->day().setLevel(2);
    game->initialize();
    game->endShop();
    for (int i = 0; i < 60 && game->day().gameState() != ShopDay::GAME_PLAY; ++i) app.step();
    ASSERT_EQ(game->day().gameState(), ShopDay::GAME_PLAY);

    const std::string size = std::to_string(800 * scale) + "x" + std::to_string(480 * scale);
    const auto shoot = [&](const std::string& name) {
        const auto path = folder / ("customers-" + name + "-" + size + ".png");
        EXPECT_TRUE(app.stepAndScreenshot(path.string())) << name;
        return readPicture(path);
    };
    // Only the pictures are drawn: the frames between them run hidden, which costs no drawing.
    const auto runUntil = [&](const std::function<bool()>& done, int limit) {
        game->setVisible(false);
        bool reached = false;
        for (int i = 0; i < limit && !reached; ++i) {
            app.step();
            reached = done();
        }
        game->setVisible(true);
        return reached;
    };
    const Picture empty = shoot("empty");
    const auto& line = game->day().getWaitCus();
    ASSERT_TRUE(runUntil([&] { return line[0] != nullptr && line[1] != nullptr && line[2] != nullptr && line[0]->state() == Cus::BUBBLE; }, 1500));
    const Picture queued = shoot("line");
    const engine::Point places[] = {line[0]->localToGlobal({0, 0}), line[1]->localToGlobal({0, 0})};
    const Box figure{12, 60, 18, 0};
    const Box legs{12, 30, 18, 0};  // place 2 shows below the bubble of place 1; place 3 stands behind it
    const Box bubble{30, 150, 36, -80};
    EXPECT_GT(changedAround(empty, queued, places[0], figure, scale), 300 * scale * scale);
    EXPECT_GT(changedAround(empty, queued, places[1], legs, scale), 100 * scale * scale);
    EXPECT_GT(changedAround(empty, queued, places[0], bubble, scale), 1500 * scale * scale);
    // The order bubble leaves the faces of places 2 and 3 in view, stays on the stage and off
    // every object a finger may want there (the wrapping tables, the counter).
    const engine::Rectangle order = line[0]->bubble().getBounds(&app.stage());
    const auto overlap = [](const engine::Rectangle& a, const engine::Rectangle& b) {
        const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        const float down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        return across > 0 && down > 0 ? across * down : 0.0F;
    };
    for (const Cus* behind : {line[1], line[2]}) {
        const engine::Point at = behind->localToGlobal({0, 0});
        const engine::Rectangle face{at.x - 14, at.y - 100, 28, 40};
        EXPECT_LT(overlap(order, face), face.width * face.height / 4) << "place " << behind->calcPos();
    }
    EXPECT_GE(order.y, 0.0F);
    EXPECT_LE(order.x + order.width, 800.0F);
    for (const FloorObject* object : game->day().checkObjects()) {
        if (object->touchArea() == nullptr || !object->visible()) continue;
        EXPECT_LT(overlap(order, object->touchArea()->getBounds(&app.stage())), 3.0F) << object->touchArea()->name();
    }

    // Near the end of its patience the bubble's ring has shrunk and the customer raises its arms.
    Cus* first = line[0];
    ASSERT_TRUE(runUntil([&] { return first->stage() == 6; }, 8 * first->stageLength()));
    const Picture angry = shoot("angry");
    EXPECT_GT(changedAround(queued, angry, places[0], bubble, scale), 100 * scale * scale);
    EXPECT_GT(changedAround(queued, angry, places[0], figure, scale), 50 * scale * scale);

    ASSERT_TRUE(runUntil([&] { return first->state() == Cus::ACT; }, 3 * first->stageLength()));
    const Picture leaving = shoot("leaving-angry");
    // The bubble is gone.
    EXPECT_GT(changedAround(angry, leaving, places[0], bubble, scale), 1500 * scale * scale);

    // The next one moves up and orders; she brings its flowers in paper and it leaves happy.
    ASSERT_TRUE(runUntil([&] { return line[0] != nullptr && line[0] != first && line[0]->state() == Cus::BUBBLE; },
                         200));
    Cus* next = line[0];
    const Order wanted = *next->order();
    ASSERT_EQ(wanted.type, Order::PLANT);
    for (const FloorObject* object : {static_cast<const FloorObject*>(game->day().getVFlowerObj()[static_cast<std::size_t>(wanted.plant->pos - 1)]),
                                      static_cast<const FloorObject*>(game->day().tool(wanted.wrap)),
                                      static_cast<const FloorObject*>(game->day().counter())}) {
        const engine::Point at = object->touchPoint();
        app.tap(at.x, at.y);
    }
    ASSERT_TRUE(runUntil([&] { return next->state() == Cus::ACT; }, 600));
    app.step(5);
    const Picture served = shoot("served");
    EXPECT_GT(changedAround(leaving, served, places[0], bubble, scale), 300 * scale * scale);
    app.stage().removeChildren();
}

INSTANTIATE_TEST_SUITE_P(Sizes, CustomersPictures, ::testing::Values(1, 2));

}  // namespace
}  // namespace petalia::test
