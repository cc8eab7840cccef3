// Every picture, clip, armature, animation, bone and sound the shop day names resolves against
// the generated assets: the floor at every item level with every place planted, the shop mode's
// views and sparkles, a day with every request bubble open, its pause and its result with a
// level-up, and the title screen on the way in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/MissingNames.h"
#include "game/Game.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/Counter.h"
#include "game/objects/Cus.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/TableObj.h"
#include "game/objects/Wreath.h"
#include "game/objects/hud/InterLow.h"
#include "game/objects/hud/MgrObj.h"
#include "game/screens/InGame.h"
#include "game/ui/PopResult.h"
#include "tests/game/day/PictureWorld.h"

namespace petalia::test {
namespace {

std::string listed(const std::vector<engine::MissingName>& misses) {
    std::ostringstream out;
    for (const auto& miss : misses) out << "\n  " << miss.name << " (" << miss.where << ")";
    return out.str();
}

// Every place planted from the catalogue, cycling through each kind's plants.
std::string everyPlacePlanted(const PlantMgr& plants, int round) {
    std::vector<std::string> byKind[8];
    for (const auto& data : plants.getCatalogue()) byKind[data.cate[0] - 'A'].push_back(data.code);
    std::string planted;
    const auto place = [&](int kind, int index, int pos) {
        const auto& codes = byKind[kind];
        planted += (planted.empty() ? "" : "@") + codes[static_cast<std::size_t>(index) % codes.size()] + ",1,1,7," +
                   std::to_string(pos % 2 == 0 ? 100 : 0) + "," + std::to_string(pos);
    };
    for (int pos = 1; pos <= 9; ++pos) place(0, round * 9 + pos - 1, pos);
    for (int pos = 10; pos <= 27; ++pos) place(1 + (pos - 10) % 5, round * 4 + (pos - 10) / 5, pos);
    for (int pos = 28; pos <= 30; ++pos) place(6, round * 3 + pos - 28, pos);
    for (int pos = 31; pos <= 32; ++pos) place(7, round * 2 + pos - 31, pos);
    return planted;
}

TEST(EveryName, TheShopDayAndTheTitleNameOnlyWhatTheAssetsHold) {
    if (!picturesGenerated()) GTEST_SKIP() << "this build generates no pictures";
    // This process's own: the same test may run at the same time in another build.
    const auto folder = std::filesystem::temp_directory_path() / ("petalia-every-name-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    PictureWorld world(1, "petalia-every-name", folder, 0.001);
    engine::sdl::InProcessApp& app = world.app;
    engine::ScriptedRandom& random = world.random;
    engine::clearMissingNames();

    // The root makes the managers, as the program's does.
    Game* root = app.stage().addChild(std::make_unique<Game>());
    ItemMgr& items = ItemMgr::getInstance();
    PlantMgr& plants = PlantMgr::getInstance();
    root->init();
    app.step(30);
    EXPECT_EQ(engine::missingNameCount(), 0U) << "the title:" << listed(engine::missingNames());

    InGame* game = root->inGame();
    const auto tapObject = [&](const FloorObject* object) {
        const engine::Point at = object->touchPoint();
        app.tap(at.x, at.y);
    };
    items.setData(ItemMgr::START_ITEMS);
    plants.setData(everyPlacePlanted(plants, 0));
    game->day().setLevel(2);
    game->initialize();
    app.step(5);
    // Each look of every item, with the plants changing as the levels rise.
    int highest = 0;
    for (int id = 0; id < ItemMgr::MAX_ITEM; ++id) highest = std::max(highest, items.getMaxLv(id));
    for (int level = 1; level <= highest; ++level) {
        std::vector<int>& levels = items.getAllItem();
        for (int id = 0; id < ItemMgr::MAX_ITEM; ++id) levels[static_cast<std::size_t>(id)] = std::min(level, items.getMaxLv(id));
        plants.setData(everyPlacePlanted(plants, level));
        game->updateGame();
        app.step(3);
    }
    EXPECT_EQ(engine::missingNameCount(), 0U) << "the floor:" << listed(engine::missingNames());

    // The shop mode's three views, the selector's menu open and a burst of sparkles.
    ASSERT_EQ(game->day().gameState(), ShopDay::GAME_SHOP);
    InterLow& bar = *game->interLow();
    app.step(15);
    const engine::Rectangle arrow = bar.viewSelector().getBounds(&app.stage());
    app.tap(arrow.x + 10, arrow.y + 10);
    app.step(15);
    ASSERT_TRUE(bar.viewSelector().menuOpen());
    for (const char* view : {"deco", "plant", "char"}) {
        bar.toggleItem(view);
        app.step(3);
    }
    game->createParticle(400, 200);
    app.step(3);
    EXPECT_EQ(engine::missingNameCount(), 0U) << "the shop mode:" << listed(engine::missingNames());

    // A day: every plant asks within a few frames, she walks to the counter and back.
    game->endShop();
    for (int i = 0; i < 60 && game->day().gameState() != ShopDay::GAME_PLAY; ++i) app.step();
    ASSERT_EQ(game->day().gameState(), ShopDay::GAME_PLAY);
    app.tap(600, 300);
    app.step(300);
    EXPECT_EQ(engine::missingNameCount(), 0U) << "the day:" << listed(engine::missingNames());

    // Customers in every state: the four hair and outfit numbers, a look at a wreath, the line,
    // one served, the angry faces and one leaving angry. The floor is hidden meanwhile: the
    // names are asked for by the day's logic, and drawing some thousand frames only costs time.
    random = engine::ScriptedRandom({}, 0.5);  // no looks at buckets and pots, a look at each wreath
    root->setVisible(false);
    const auto stepUntil = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            app.step();
            if (done()) return true;
        }
        return false;
    };
    const auto anyCustomer = [&](const std::function<bool(const Cus&)>& test) {
        const auto& floor = game->day().getVCus();
        return std::any_of(floor.begin(), floor.end(), [&](const Cus* cus) { return test(*cus); });
    };
    for (int costume = 0; costume < 4; ++costume) {
        const int before = game->day().cusCount();
        ASSERT_TRUE(stepUntil([&] { return (game->day().gTime() + 1 - 60) % game->day().cusMaxTime() == 0; }, 200));
        random.push((costume + 0.5) / 4);
        random.push((3 - costume + 0.5) / 4);
        app.step();
        ASSERT_EQ(game->day().cusCount(), before + 1);
        EXPECT_EQ(game->day().getVCus().back()->hair(), costume + 1);
    }
    ASSERT_TRUE(stepUntil([&] { return anyCustomer([](const Cus& c) { return c.state() == Cus::LOOK; }); }, 1000));
    ASSERT_TRUE(stepUntil([&] { return anyCustomer([](const Cus& c) { return c.state() == Cus::WAIT; }); }, 1000));
    ASSERT_TRUE(stepUntil([&] { return game->day().getWaitCus()[0] != nullptr && game->day().getWaitCus()[0]->order(); }, 1000));
    Cus* served = game->day().getWaitCus()[0];
    const Order wanted = *served->order();
    root->setVisible(true);
    if (wanted.type == Order::PLANT && wanted.plant->pos <= 9) {
        tapObject(game->day().getVFlowerObj()[static_cast<std::size_t>(wanted.plant->pos - 1)]);
        tapObject(game->day().tool(wanted.wrap));
    } else if (wanted.type == Order::PLANT && wanted.plant->pos < Wreath::FIRST_PLACE) {
        tapObject(game->day().getVFPotObj()[static_cast<std::size_t>(wanted.plant->pos - 10)]);
    } else if (wanted.type == Order::PLANT) {
        tapObject(game->day().getVWreathObj()[static_cast<std::size_t>(wanted.plant->pos - Wreath::FIRST_PLACE)]);
    } else {
        tapObject(game->day().tool(wanted.type));
    }
    tapObject(game->day().counter());
    root->setVisible(false);
    ASSERT_TRUE(stepUntil([&] { return served->state() == Cus::ACT; }, 700));
    EXPECT_EQ(served->style(), "good");
    ASSERT_TRUE(stepUntil([&] { return anyCustomer([](const Cus& c) { return c.stage() >= 6; }); }, 1500));
    ASSERT_TRUE(stepUntil([&] { return anyCustomer([](const Cus& c) { return c.style() == "bad"; }); }, 400));
    root->setVisible(true);
    app.step(3);
    EXPECT_EQ(engine::missingNameCount(), 0U) << "the customers:" << listed(engine::missingNames());

    // The pause popup, then the day's result with a level-up and its banner.
    game->pauseGame();
    app.step(3);
    game->continueGame();
    game->day().setExp(20);
    game->day().incDayExp(10);
    game->day().gotoClear();
    app.step(90 + 75);
    ASSERT_TRUE(game->popResult()->levelUpBanner().visible());
    EXPECT_EQ(engine::missingNameCount(), 0U) << "the pause and the result:" << listed(engine::missingNames());
    app.stage().removeChildren();
}

}  // namespace
}  // namespace petalia::test
