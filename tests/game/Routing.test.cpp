#include <gtest/gtest.h>

#include "tests/game/ShellWorld.h"
#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/events/NavigationEvent.h"
#include "game/manager/SoundMgr.h"
#include "game/screens/InGame.h"
#include "game/screens/Intro.h"
#include "game/ui/PopLoading.h"

namespace {

using petalia::Game;
using petalia::HideRoute;
using petalia::PopupRoute;

TEST(GameRouting, EveryPopupKeyGoesWhereItBelongs) {
    const struct {
        const char* key;
        PopupRoute route;
    } cases[] = {
        {"rank", PopupRoute::Rank},
        {"howto", PopupRoute::Howto},
        {"setup", PopupRoute::Setup},
        {"gold", PopupRoute::Charge},
        {"free", PopupRoute::Charge},
        {"shop", PopupRoute::ShopPopup},
        {"plantList", PopupRoute::ShopPopup},
        {"manage", PopupRoute::ShopPopup},
        {"exit", PopupRoute::Nothing},
        {"notice", PopupRoute::QueueMessage},
        {"check", PopupRoute::QueueMessage},
        {"conn_err", PopupRoute::ShowMessage},
        {"ver_err", PopupRoute::ShowMessage},
        {"attend", PopupRoute::ShowMessage},
        {"Rank", PopupRoute::ShowMessage},  // keys are exact
        {"", PopupRoute::ShowMessage},
    };
    for (const auto& c : cases) EXPECT_EQ(Game::showRoute(c.key), c.route) << c.key;
}

TEST(GameRouting, OnlyTheThreeClosablePopupsHaveAHideRoute) {
    EXPECT_EQ(Game::hideRoute("rank"), HideRoute::Rank);
    EXPECT_EQ(Game::hideRoute("howto"), HideRoute::Howto);
    EXPECT_EQ(Game::hideRoute("setup"), HideRoute::Setup);
    for (const char* key : {"gold", "free", "conn_err", "exit", ""}) EXPECT_EQ(Game::hideRoute(key), HideRoute::Nothing) << key;
}

class GameRootTest : public ::testing::Test {
protected:
    GameRootTest() { game = world.app.stage().addChild(std::make_unique<Game>()); }

    void navigate(const std::string& id) {
        petalia::NavigationEvent event({id});
        game->intro()->dispatchEvent(event);  // from a child, bubbling up
    }

    petalia::testing::ShellWorld world{"routing"};
    Game* game = nullptr;
};

TEST_F(GameRootTest, NavigationSwitchesScreensAndIgnoresUnknownIds) {
    game->init();
    EXPECT_EQ(game->nowScreen(), "intro");
    EXPECT_TRUE(game->intro()->visible());

    navigate("toTheMoon");
    EXPECT_EQ(game->nowScreen(), "intro");
    EXPECT_TRUE(game->intro()->visible());

    navigate("introToGame");
    EXPECT_EQ(game->nowScreen(), "game");
    EXPECT_FALSE(game->intro()->visible());
    EXPECT_TRUE(game->inGame()->visible());

    navigate("gameToIntro");
    EXPECT_EQ(game->nowScreen(), "intro");
    EXPECT_TRUE(game->intro()->visible());
    EXPECT_FALSE(game->inGame()->visible());
    EXPECT_FALSE(game->intro()->versionCheckDue()) << "the version is checked once per run";
    EXPECT_TRUE(game->intro()->isTouchable()) << "a later visit makes the title usable at once";
}

TEST_F(GameRootTest, PausingOnTheTitleOnlyPausesItsSounds) {
    game->init();
    ASSERT_EQ(petalia::SoundMgr::getInstance().volume(), 1);
    game->pauseGame();
    EXPECT_EQ(petalia::SoundMgr::getInstance().volume(), 0);
    EXPECT_EQ(game->nowScreen(), "intro");
    game->continueGame();
    EXPECT_EQ(petalia::SoundMgr::getInstance().volume(), 1);
}

TEST_F(GameRootTest, TheLoadingVeilCoversTheStageAndSpins) {
    game->showLoading();
    EXPECT_TRUE(game->loading()->visible());
    engine::DisplayObject* hit = world.app.stage().hitTest({5.0f, 5.0f});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(game->loading()->contains(hit)) << "nothing under the veil can be touched";
    const float before = game->loading()->spinner()->rotation();
    world.app.step(1);
    EXPECT_NEAR(game->loading()->spinner()->rotation() - before, petalia::PopLoading::SPIN_STEP, 1e-4);
    game->hideLoading();
    EXPECT_FALSE(game->loading()->visible());
    EXPECT_FALSE(game->loading()->contains(world.app.stage().hitTest({5.0f, 5.0f})));
}

}  // namespace
