#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessApp.h"
#include "engine/platform/Random.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/FloorArt.h"
#include "game/objects/Counter.h"
#include "game/objects/FloorObject.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/Phone.h"
#include "game/objects/PlantObj.h"
#include "game/objects/PopOrder.h"
#include "game/objects/Table.h"
#include "game/objects/TableObj.h"
#include "game/objects/Trash.h"
#include "game/objects/Wreath.h"
#include "game/app/DayDump.h"
#include "game/screens/InGame.h"

namespace petalia::test {

/// Records what the day hands to the heads-up bar.
struct RecordingHud : DayHud {
    std::vector<std::pair<int, int>> times;
    int warnings = 0;
    void setTimer(int minutes, int seconds) override { times.emplace_back(minutes, seconds); }
    void showBugWarning() override { ++warnings; }
};

/// The shop-day screen on the headless app with the catalogues loaded, no pictures, and every
/// draw scripted: queued values first, then a fallback of 0.001, with which every plant asks
/// within three frames of the day's start and asks for water (pots) or the sprayer (buckets).
class DayFixture : public ::testing::Test {
protected:
    static constexpr double FALLBACK_DRAW = 0.001;
    static constexpr int LEVEL = 2;

    DayFixture() : random({}, FALLBACK_DRAW), art(nullptr, nullptr, nullptr) {
        items.init();
        plants.init();
    }

    /// Loads the shop's items and plants and builds the screen (shop mode, level 2).
    void openShop(const std::string& itemString = std::string(ItemMgr::START_ITEMS),
                  const std::string& plantString = std::string(PlantMgr::STARTER_PLANTS)) {
        items.setData(itemString);
        plants.setData(plantString);
        game = app.stage().addChild(std::make_unique<InGame>());
        game->setServices({&app.juggler(), &random, &art});
        game->setHud(&hud);
        game->day().setLevel(LEVEL);
        game->initialize();
    }

    /// Leaves the shop mode and runs the ready sign until the day plays.
    void startDay(const std::string& itemString = std::string(ItemMgr::START_ITEMS),
                  const std::string& plantString = std::string(PlantMgr::STARTER_PLANTS)) {
        openShop(itemString, plantString);
        ASSERT_EQ(game->day().gameState(), ShopDay::GAME_SHOP);
        game->endShop();
        ASSERT_TRUE(stepUntil([&] { return game->day().gameState() == ShopDay::GAME_PLAY; }, 60));
    }

    /// Steps frames until `done` holds (checked after each frame); false after `limit` frames.
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            app.step();
            if (done()) return true;
        }
        return false;
    }

    /// A tap at the middle of the object's touch area, through the stage's touch routing.
    void tap(const FloorObject* object) {
        const engine::Point at = object->touchPoint();
        app.tap(at.x, at.y);
    }

    /// Until she has nothing to do (no destination, no walk, no work).
    bool stepUntilIdle(int limit = 1500) {
        return stepUntil([&] { return game->day().nowDest() == nullptr && !lumi().walking() && !lumi().working(); },
                         limit);
    }

    [[nodiscard]] Lumi& lumi() const { return *game->day().lumi(); }
    [[nodiscard]] Flowerpot* pot(int place) const { return game->day().getVFPotObj()[static_cast<std::size_t>(place - 10)]; }
    [[nodiscard]] Flowerbq* bucket(int place) const { return game->day().getVFlowerObj()[static_cast<std::size_t>(place - 1)]; }

    ItemMgr items;
    PlantMgr plants;
    engine::headless::HeadlessApp app;
    engine::ScriptedRandom random;
    AtlasFloorArt art;
    RecordingHud hud;
    InGame* game = nullptr;
};

}  // namespace petalia::test
