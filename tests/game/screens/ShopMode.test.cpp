// The shop mode: the markers of each view, the view selector, touching a marker, and the
// sparkle bursts with their pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "tests/game/screens/ShopWorld.h"
#include "game/ui/PopPlantList.h"
#include "game/ui/PopRandPlant.h"
#include "game/ui/PopShop.h"
#include "game/ui/PopStrongPlant.h"
#include "game/effect/Particle.h"
#include "game/effect/PoolParticle.h"
#include "game/objects/BuyObj.h"
#include "game/objects/hud/InterLow.h"
#include "game/objects/hud/MgrObj.h"
#include "game/app/PopupDump.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/Intro.h"

namespace petalia::testing {
namespace {

// The popups the dump lists as shown.
std::set<std::string> shownPopups(const ShopWorld& w) {
    nlohmann::json open = nlohmann::json::array();
    (void)dumpPopups(*w.root, open);
    return {open.begin(), open.end()};
}

std::set<int> shownItems(const nlohmann::json& day) {
    std::set<int> items;
    for (const auto& marker : day["shop"]["markers"]) items.insert(marker["item"].get<int>());
    return items;
}

// Opens the selector and picks a view by its label, as a finger does.
void chooseView(ShopWorld& w, const std::string& label) {
    // The board takes touches once it has slid into place.
    ASSERT_TRUE(w.stepUntil([&] { return w.canTouch("pArrow"); }, ShopWorld::frames(1)));
    w.tapOn("pArrow");
    w.step(ShopWorld::frames(0.5));  // the labels slide in
    w.tapOn(label);
    w.step(ShopWorld::frames(0.3));
}

// Every item of a view that is below its highest level.
std::set<int> offered(bool staff) {
    std::set<int> items;
    for (int item = 0; item < ItemMgr::MAX_ITEM; ++item) {
        if ((item >= ItemMgr::LUMI) != staff) continue;
        if (ShopWorld::items().getItem(item) < ShopWorld::items().getMaxLv(item)) items.insert(item);
    }
    return items;
}

TEST(ShopMode, EachViewShowsItsMarkersExceptForItemsAtTheirHighestLevel) {
    ShopWorld w("shop-views");
    w.step(ShopWorld::frames(0.5));
    auto day = w.day();
    EXPECT_EQ(shownItems(day), (std::set<int>{ItemMgr::LUMI, ItemMgr::ALBA1, ItemMgr::ALBA2, ItemMgr::ALBA3}));
    for (const auto& marker : day["shop"]["markers"]) {
        // The shopkeeper is owned from the start, the workers are still to be hired.
        EXPECT_EQ(marker["frame"], marker["item"] == ItemMgr::LUMI ? 1 : 0) << marker;
    }
    EXPECT_TRUE(w.canTouch("buyObj28"));
    EXPECT_FALSE(w.canTouch("buyObj0"));
    // The server has not opened the community board: four icons side by side, 42 points apart.
    EXPECT_FALSE(w.canTouch("bbsIcon"));
    EXPECT_FLOAT_EQ(w.touchable("inviteIcon")["x"].get<float>() - w.touchable("rankIcon")["x"].get<float>(), 42.0F);
    EXPECT_FLOAT_EQ(w.touchable("plantBtn")["x"].get<float>() - w.touchable("freeIcon")["x"].get<float>(), 42.0F);

    chooseView(w, "dText");
    day = w.day();
    EXPECT_EQ(day["hud"]["view"], "deco");
    EXPECT_EQ(shownItems(day), offered(false));
    EXPECT_TRUE(day["shop"]["plantMarkers"].empty());

    // The floor at its highest level, then the staff: their markers are gone from their view.
    auto& items = ShopWorld::items();
    items.setItem(ItemMgr::FLOOR, items.getMaxLv(ItemMgr::FLOOR));
    w.game->updateGame();
    EXPECT_EQ(shownItems(w.day()).count(ItemMgr::FLOOR), 0U);
    for (int staff = ItemMgr::LUMI; staff <= ItemMgr::ALBA3; ++staff) items.setItem(staff, items.getMaxLv(staff));
    chooseView(w, "cText");
    EXPECT_EQ(w.day()["hud"]["view"], "char");
    EXPECT_TRUE(w.day()["shop"]["markers"].empty());
}

TEST(ShopMode, PlantViewShowsEveryPlaceAndDecoTakesThemAway) {
    ShopWorld w("shop-plant-view");
    w.step(ShopWorld::frames(0.5));
    chooseView(w, "pText");
    auto day = w.day();
    EXPECT_EQ(day["hud"]["view"], "plant");
    EXPECT_TRUE(day["shop"]["markers"].empty());
    ASSERT_EQ(day["shop"]["plantMarkers"].size(), 32U);
    EXPECT_EQ(day["shop"]["plantMarkers"].front(), 1);
    EXPECT_EQ(day["shop"]["plantMarkers"].back(), 32);
    // The touch area stands 10 points below the place's point.
    const auto area = w.touchable("plantBuyObj1");
    EXPECT_FLOAT_EQ(area["x"].get<float>() + area["width"].get<float>() / 2, 40.0F);
    EXPECT_FLOAT_EQ(area["y"].get<float>() + area["height"].get<float>() / 2, 160.0F);

    chooseView(w, "dText");
    day = w.day();
    EXPECT_TRUE(day["shop"]["plantMarkers"].empty());
    EXPECT_FALSE(w.canTouch("plantBuyObj1"));
    EXPECT_EQ(shownItems(day), offered(false));
}

TEST(ShopMode, ChoosingTheCurrentViewOnlyClosesTheMenu) {
    ShopWorld w("shop-same-view");
    w.step(ShopWorld::frames(0.5));
    const auto before = w.day()["shop"];
    w.tapOn("pArrow");
    EXPECT_TRUE(w.game->interLow()->viewSelector().menuOpen());
    EXPECT_FALSE(w.canTouch("pArrow"));
    w.step(ShopWorld::frames(0.5));
    w.tapOn("cText");
    EXPECT_FALSE(w.game->interLow()->viewSelector().menuOpen());
    EXPECT_FALSE(w.canTouch("cText"));
    w.step(ShopWorld::frames(0.5));
    EXPECT_EQ(w.day()["shop"], before);
    EXPECT_TRUE(w.canTouch("pArrow"));
}

TEST(ShopMode, TouchingAMarkerOpensItsPopup) {
    ShopWorld w("shop-marker-touch");
    w.step(ShopWorld::frames(0.5));
    w.tapOn("buyObj29");
    ASSERT_TRUE(w.game->popShop()->isOpen());
    EXPECT_EQ(w.game->popShop()->item(), ItemMgr::ALBA1);
    // The boxes stand where the screen puts them: the upgrade shop a little above the centre.
    const std::pair<const engine::Sprite*, float> boxes[] = {
        {w.game->popShop(), 220.0F}, {w.game->popRandPlant(), 240.0F}, {w.game->popStrongPlant(), 240.0F}};
    for (const auto& [box, y] : boxes) {
        EXPECT_FLOAT_EQ(box->x(), 400.0F);
        EXPECT_FLOAT_EQ(box->y(), y);
    }
    w.tapOn("shopCancelBtn");
    w.step(ShopWorld::frames(0.5));
    chooseView(w, "pText");
    w.tapOn("plantBuyObj12");
    ASSERT_TRUE(w.game->popPlantList()->isOpen());
    EXPECT_EQ(w.game->popPlantList()->place(), 12);
    // A touch on the floor outside the strip closes it.
    w.step(ShopWorld::frames(0.5));
    w.world.app.tap(400, 150);
    EXPECT_FALSE(w.game->popPlantList()->isOpen());
}

TEST(ShopMode, UpgradeMarkersRockAndPlaceMarkersBob) {
    ShopWorld w("shop-marker-motion");
    const BuyObj& marker = *w.game->buyObjs()[ItemMgr::LUMI];
    std::vector<float> turns;
    for (int i = 0; i < 12; ++i) {
        w.step();
        turns.push_back(marker.rocking());
    }
    const auto [low, high] = std::minmax_element(turns.begin(), turns.end());
    EXPECT_NEAR(*high, BuyObj::ROCK_LIMIT, 1e-3);
    EXPECT_NEAR(*low, -BuyObj::ROCK_LIMIT, 1e-3);
    for (std::size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(std::abs(turns[i] - turns[i - 1]), BuyObj::ROCK_STEP, 1e-4);
    const nlohmann::json day = w.day();
    for (const auto& shown : day["shop"]["markers"]) {
        if (shown["item"] != ItemMgr::LUMI) continue;
        EXPECT_FLOAT_EQ(shown["rotation"].get<float>(), turns.back()) << "as the dump shows it";
    }

    chooseView(w, "pText");
    const PlantBuyObj& place = *w.game->plantBuyObjs()[0];
    float lowest = 0, highest = 0;
    for (int i = 0; i < 20; ++i) {
        w.step();
        lowest = std::min(lowest, place.bob());
        highest = std::max(highest, place.bob());
    }
    EXPECT_GT(highest, 0.9F);
    EXPECT_LT(lowest, -0.9F);
    EXPECT_LE(highest, 1.0F);
    EXPECT_GE(lowest, -1.0F);
}

// Decorations follow their item's level at every floor rebuild: hidden while it is not owned,
// else at the item's picture; the candle too.
TEST(ShopMode, DecorationsAndTheCandleShowTheirItemsPicture) {
    ShopWorld w("shop-decorations");
    const auto candle = [&] {
        const nlohmann::json day = w.day();
        for (const auto& deco : day["decos"]) {
            if (deco["item"] == "CANDLE") return deco;
        }
        return nlohmann::json();
    };
    EXPECT_EQ(candle(), (nlohmann::json{{"item", "CANDLE"}, {"shown", false}, {"frame", nullptr}})) << "not owned";
    ShopWorld::items().setItem(ItemMgr::CANDLE, 3);
    ShopWorld::items().setItem(ItemMgr::WINDOW, ShopWorld::items().getMaxLv(ItemMgr::WINDOW));
    w.game->updateGame();
    EXPECT_EQ(candle(), (nlohmann::json{{"item", "CANDLE"}, {"shown", true},
                                        {"frame", ShopWorld::items().getCurrentFrm(ItemMgr::CANDLE)}}));
    const nlohmann::json decos = w.day()["decos"];
    ASSERT_FALSE(decos.empty());
    for (const auto& deco : decos) {
        if (deco["item"] != "WINDOW") continue;
        EXPECT_EQ(deco["frame"], ShopWorld::items().getCurrentFrm(ItemMgr::WINDOW));
        EXPECT_NE(deco["frame"], 0) << "the highest window has a picture of its own";
    }
}

TEST(ShopMode, TwoBurstsTakeAllThirtySparklesAndAThirdGetsNone) {
    ShopWorld w("shop-bursts");
    const PoolParticle& pool = *w.game->particlePool();
    EXPECT_EQ(pool.size(), PoolParticle::DEFAULT_MINIMUM);
    w.game->createParticle(400, 200);
    w.game->createParticle(400, 200);
    EXPECT_EQ(w.game->particles().size(), 30U);
    EXPECT_EQ(pool.size(), PoolParticle::DEFAULT_MAXIMUM);
    EXPECT_EQ(pool.stocked(), 0);
    w.game->createParticle(400, 200);
    EXPECT_EQ(w.game->particles().size(), 30U);
    EXPECT_EQ(w.day()["shop"]["particles"], 30);
}

TEST(ShopMode, ABurstIsBackInThePoolWithinFiftyFrames) {
    ShopWorld w("shop-burst-life");
    // The largest sparkles a burst can draw: scale just under 1.5.
    for (int i = 0; i < 4 * 15; ++i) w.world.random.push(0.999);
    w.game->createParticle(400, 200);
    ASSERT_EQ(w.game->particles().size(), 15U);
    const Particle* first = w.game->particles().front();
    EXPECT_FLOAT_EQ(first->x(), 390.0F);
    EXPECT_FLOAT_EQ(first->y(), 210.0F);
    w.step(49);
    EXPECT_EQ(w.game->particles().size(), 15U);
    w.step();
    EXPECT_TRUE(w.game->particles().empty());
    EXPECT_EQ(w.game->particlePool()->stocked(), PoolParticle::DEFAULT_MINIMUM);
    EXPECT_LT(first->x(), 0.0F) << "back off the stage";
}

// Back from the title (the connection message's way out of a failed adoption) or from a
// visit, the shop shows none of the shop mode's popups still open.
TEST(ShopMode, StartingTheScreenAgainClosesTheAdoptionAndStrengtheningPopups) {
    const std::pair<const char*, std::function<void(ShopWorld&)>> opened[] = {
        // An adoption whose draw is under way: its request must not go out later.
        {"randPlant",
         [](ShopWorld& w) {
             w.game->showRandPlant(1);
             w.step(ShopWorld::frames(0.5));
             w.tapOn("randNormalBtn");
         }},
        {"strongPlant", [](ShopWorld& w) { w.game->showStrongPlant(0); }},
    };
    for (const auto& [name, open] : opened) {
        SCOPED_TRACE(name);
        ShopWorld w(std::string("shop-restart-") + name);
        w.game->day().setGold(100000);
        open(w);
        w.step(ShopWorld::frames(0.5));
        ASSERT_TRUE(shownPopups(w).count(name));
        for (const char* id : {"gameToIntro", "introToGame"}) {
            NavigationEvent event({id});
            w.root->intro()->dispatchEvent(event);
        }
        w.step(ShopWorld::frames(PopRandPlant::DRAW_SECONDS + 1));
        EXPECT_EQ(w.day()["state"], "shop");
        EXPECT_FALSE(shownPopups(w).count(name));
        for (const auto& sent : w.world.http.requests()) {
            EXPECT_EQ(sent.request.body.find("randPlant"), std::string::npos) << sent.request.body;
        }
    }
}

}  // namespace
}  // namespace petalia::testing
