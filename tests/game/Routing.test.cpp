/*
 * Checks how the game's root object routes popup keys and navigation ids, and how it handles
 * pausing and the loading veil. Each test gets a fresh headless world with one Game on its stage,
 * drives it by direct calls or a bubbling navigation event, and reads the result back from the
 * popups and screens themselves. Popup tests compare sets of names, so an unexpected extra popup
 * fails them too. The route tables are walked entry by entry, which brings a newly added key under
 * test without a change to the loops.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/game/ShellWorld.h"
#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/PopupRoutes.h"
#include "game/app/PopupDump.h"
#include "game/events/NavigationEvent.h"
#include "game/manager/EvtData.h"
#include "game/manager/SoundMgr.h"
#include "game/screens/InGame.h"
#include "game/screens/Intro.h"
#include "game/ui/PopCharge.h"
#include "game/ui/PopMsg.h"
#include "game/ui/PopRank.h"
#include "game/ui/PopLoading.h"

namespace {

using petalia::Game;
using petalia::PopupRoute;

class GameRootTest : public ::testing::Test {
protected:
    // The stage owns the Game and this pointer only borrows it; the world's destructor empties the
    // stage while the runtime scope still exists. Calling init is left to the tests, since the
    // veil test runs without it.
    GameRootTest() { game = world.app.stage().addChild(std::make_unique<Game>()); }

    void navigate(const std::string& id) {
        petalia::NavigationEvent event({id});
        game->intro()->dispatchEvent(event);  // from a child, bubbling up
    }

    /// The own shop's screen in its shop mode, where every popup can open.
    void openShop() {
        game->init();
        game->inGame()->day().setLevel(2);
        navigate("introToGame");
    }

    /// What the player sees open: the popups the dump names, the charge popup with its tab and
    /// the message popup with its key.
    std::set<std::string> shown() const {
        nlohmann::json open = nlohmann::json::array();
        (void)petalia::dumpPopups(*game, open);
        std::set<std::string> names(open.begin(), open.end());
        if (game->rankPopup() != nullptr && game->rankPopup()->visible()) names.insert("rank");
        // The tab is part of the name, as the key is for a message, so a popup that merely
        // switches tab or a message replaced by another counts as newly opened in openedBy.
        if (const auto* charge = game->chargePopup(); charge != nullptr && charge->isOpen()) names.insert("charge " + charge->tab());
        if (game->message() != nullptr && game->message()->isShowing()) names.insert("message " + game->message()->type());
        return names;
    }

    /// What `showPopup(key)` opened.
    std::set<std::string> openedBy(const std::string& key) {
        const std::set<std::string> before = shown();
        game->showPopup(key, 1);  // an item or a place for the shop mode's popups
        std::set<std::string> opened;
        for (const std::string& name : shown()) {
            // Only names absent before the call count: a key whose popup is already open yields an
            // empty set.
            if (before.count(name) == 0) opened.insert(name);
        }
        return opened;
    }

    petalia::testing::ShellWorld world{"routing"};
    Game* game = nullptr;
};

// What each route opens, whatever keys lead to it.
std::set<std::string> expectedFor(PopupRoute route, const std::string& key) {
    switch (route) {
        case PopupRoute::Rank: return {"rank"};
        case PopupRoute::Howto: return {"howto"};
        case PopupRoute::Setup: return {"setup"};
        case PopupRoute::Charge: return {"charge " + key};
        case PopupRoute::ShopPopup: return {key};
        case PopupRoute::Nothing: return {};
        case PopupRoute::QueueMessage:
        case PopupRoute::ShowMessage: return {"message " + key};
    }
    // The switch has no default, so a compiler that checks enum switches can point out a route
    // added without an expectation; this return covers falling past it.
    return {};
}

TEST_F(GameRootTest, EveryPopupKeyOpensWhatItsRouteNames) {
    openShop();
    // Apart from messages, the loop closes nothing it opened. Each key is still judged alone,
    // because openedBy reports only the difference.
    for (const auto& [name, route] : petalia::POPUP_ROUTES) {
        const std::string key(name);
        EXPECT_EQ(openedBy(key), expectedFor(route, key)) << key;
        // A notice waits behind a message showing (the next test): none is left showing here,
        // but for "check", whose OK quits the game.
        if (game->message() != nullptr && game->message()->type() != "check") game->message()->pressOk();
    }
    // Every other key is a message; keys are exact.
    EXPECT_EQ(openedBy("Rank"), std::set<std::string>{}) << "no such message, and not the rankings";
    EXPECT_EQ(openedBy("attend"), std::set<std::string>{"message attend"});
}

TEST_F(GameRootTest, NoticesWaitBehindTheMessageShowingAndOtherMessagesReplaceIt) {
    openShop();
    for (const auto& [name, route] : petalia::POPUP_ROUTES) {
        if (route != PopupRoute::QueueMessage) continue;
        // With this message in front, the notice has to queue (queued is 1). The first OK brings
        // the notice up and the second dismisses it, so the next round starts with neither
        // showing.
        game->showPopup("conn_err");
        game->showPopup(std::string(name), petalia::EvtData{std::string(name), 0, 0, "text", ""});
        EXPECT_EQ(game->message()->type(), "conn_err") << name;
        EXPECT_EQ(game->message()->queued(), 1u) << name;
        game->message()->pressOk();
        EXPECT_EQ(game->message()->type(), name);
        game->message()->pressOk();
    }
    game->showPopup("conn_err");
    game->showPopup("attend", 1);
    EXPECT_EQ(game->message()->type(), "attend");
    // The new message took the place of the old one instead of lining up, so nothing waits behind
    // it.
    EXPECT_EQ(game->message()->queued(), 0u);
}

TEST_F(GameRootTest, OnlyTheRootsClosablePopupsCloseThroughIt) {
    openShop();
    for (const auto& entry : petalia::HIDE_ROUTES) {
        const std::string key(entry.first);
        // Opening is proved first, because a popup that never opened would also be missing from
        // shown() after hidePopup.
        ASSERT_EQ(openedBy(key), std::set<std::string>{key});
        game->hidePopup(key);
        EXPECT_EQ(shown().count(key), 0u) << key;
    }
    game->showPopup("gold");
    game->showPopup("manage");
    const std::set<std::string> open = shown();
    // None of these keys may have an effect, the empty one included. Comparing whole sets also
    // catches a key that closes some other popup.
    for (const char* key : {"gold", "charge", "manage", "exit", ""}) game->hidePopup(key);
    EXPECT_EQ(shown(), open);
}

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
    // The sound manager is a singleton shared beyond this fixture, so the starting volume is
    // asserted; otherwise a 0 after pausing could be left over from before.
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
    // The hit may be the veil itself or something inside it, so containment is tested rather than
    // equality.
    EXPECT_TRUE(game->loading()->contains(hit)) << "nothing under the veil can be touched";
    const float before = game->loading()->spinner()->rotation();
    world.app.step(1);
    EXPECT_NEAR(game->loading()->spinner()->rotation() - before, petalia::PopLoading::SPIN_STEP, 1e-4);
    game->hideLoading();
    EXPECT_FALSE(game->loading()->visible());
    EXPECT_FALSE(game->loading()->contains(world.app.stage().hitTest({5.0f, 5.0f})));
}

}  // namespace
