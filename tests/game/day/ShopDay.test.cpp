#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/platform/Random.h"
#include "game/day/ShopDay.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/FloorArt.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/Phone.h"
#include "game/objects/TableObj.h"

namespace petalia::test {
namespace {

// What the day reported, in order.
struct RecordingView : DayView {
    std::vector<std::pair<int, int>> times;
    std::vector<int> goldShown;
    int cleared = 0;
    void setTimer(int minutes, int seconds) override { times.emplace_back(minutes, seconds); }
    void goldAdded(int gold, bool /*ease*/) override { goldShown.push_back(gold); }
    void dayCleared() override { ++cleared; }
};

// The day's model alone on a plain container: no screen, no bar, no touch routing. The draws
// fall back to 0.001, with which every plant asks within three frames (pots for water).
class ShopDayAlone : public ::testing::Test {
protected:
    ShopDayAlone() : random({}, 0.001), art(nullptr, nullptr, nullptr), day(floor) {
        items.init();
        plants.init();
        items.setData(std::string(ItemMgr::START_ITEMS));
        plants.setData(std::string(PlantMgr::STARTER_PLANTS));
        day.setUp({&app.juggler(), &random, &art});
        day.setView(&view);
        day.setLevel(2);
        day.updateGame();
        day.enterReady();
        day.startGame();
    }

    // One frame of the day: the model's update, then the engine's tweens and delayed calls.
    void frame() {
        day.update(1.0 / 30);
        app.step();
    }

    bool frameUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            frame();
            if (done()) return true;
        }
        return false;
    }

    ItemMgr items;
    PlantMgr plants;
    engine::headless::HeadlessApp app;
    engine::ScriptedRandom random;
    AtlasFloorArt art;
    engine::Sprite floor;
    RecordingView view;
    ShopDay day;
};

TEST_F(ShopDayAlone, BuildsTheFloorIntoItsContainer) {
    EXPECT_EQ(day.gameState(), ShopDay::GAME_PLAY);
    ASSERT_NE(day.lumi(), nullptr);
    EXPECT_EQ(day.lumi()->parent(), &floor);
    EXPECT_EQ(day.getVFPotObj().size(), 21U);
    EXPECT_EQ(day.getVFlowerObj().size(), 9U);
    EXPECT_EQ(day.getVCusTest().size(), static_cast<std::size_t>(ShopDay::CUS_COUNT));
    ASSERT_FALSE(view.times.empty());
    EXPECT_EQ(view.times.back(), (std::pair{2, 0}));
}

TEST_F(ShopDayAlone, AScriptedErrandEarnsItsExperience) {
    Flowerpot* pot = day.getVFPotObj()[0];
    ASSERT_TRUE(frameUntil([&] { return pot->getPlantData()->state == Plant::BUBBLE; }, 10));
    ASSERT_EQ(pot->getPlantData()->order, ItemMgr::WATERING);

    day.orderMoveLumi(day.tool(ItemMgr::WATERING));
    day.orderMoveLumi(pot);
    EXPECT_EQ(day.nowDest(), day.tool(ItemMgr::WATERING));
    ASSERT_EQ(day.lumiPath().size(), 1U);
    ASSERT_TRUE(frameUntil([&] { return day.nowDest() == nullptr && !day.lumi()->walking() && !day.lumi()->working(); },
                           1500));
    EXPECT_EQ(pot->getPlantData()->state, Plant::WAIT);
    EXPECT_EQ(day.getDayExp(), 1);
}

TEST_F(ShopDayAlone, TheDayClosesEmptiesAndEndsOnce) {
    const int goldAtStart = day.getGold();
    ASSERT_TRUE(frameUntil([&] { return day.gameState() == ShopDay::GAME_OVER_READY; }, ShopDay::DAY_FRAMES + 3000));
    EXPECT_TRUE(day.clearFlag());
    EXPECT_GE(day.gTime(), ShopDay::DAY_FRAMES);
    EXPECT_GT(day.cusCount(), 0);
    EXPECT_EQ(day.cusCount(), day.cusOutCount());
    // Nobody served them: the ones who waited in line left angry, and no gold came in.
    EXPECT_EQ(day.cusServed(), 0);
    EXPECT_GT(day.cusLost(), 0);
    EXPECT_EQ(day.getGold(), goldAtStart);
    EXPECT_EQ(view.times.back(), (std::pair{0, 0}));
    EXPECT_EQ(view.cleared, 1);
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_EQ(view.cleared, 1);
}

// Closing stops the customers, not the phone: it rings on, and a ring keeps the emptied shop
// open until it rings out unanswered; the day ends in that frame.
TEST_F(ShopDayAlone, ARingAfterClosingHoldsTheEmptyShopUntilItRingsOut) {
    items.setItem(ItemMgr::PHONE, 1);
    day.updateGame();
    day.enterReady();
    day.startGame();
    Phone& phone = *day.getPhone();
    random.push(0.5);
    phone.init();
    ASSERT_EQ(phone.ringDelay(), 1050);
    // Closed at once with one customer inside, who will wait in line and leave angry.
    day.runOutClock();
    day.makeOneCus();
    day.closeShop();
    ASSERT_TRUE(frameUntil([&] { return phone.state() == Phone::BELL; }, 1050));
    ASSERT_LT(day.cusOutCount(), day.cusCount());
    for (int rang = 1; rang < Phone::RING_TIME; ++rang) {
        frame();
        ASSERT_EQ(day.gameState(), ShopDay::GAME_PLAY) << rang << " frames into the ring";
    }
    ASSERT_EQ(day.cusOutCount(), day.cusCount()) << "the customer left while it rang";
    frame();
    EXPECT_EQ(phone.state(), Phone::WAIT);
    EXPECT_EQ(day.gameState(), ShopDay::GAME_OVER_READY) << "in the frame it rang out";
    EXPECT_EQ(view.cleared, 1);
}

TEST_F(ShopDayAlone, ASaleShowsTheNewGold) {
    const int before = day.getGold();
    Order seeds;
    seeds.type = ItemMgr::SEED;
    const int booked = day.calcPlantCost(seeds, ItemMgr::COUNTER);
    EXPECT_GT(booked, 0);
    EXPECT_EQ(day.getGold(), before + booked);
    EXPECT_EQ(day.getDayGold(), booked);
    ASSERT_EQ(view.goldShown.size(), 1U);
    EXPECT_EQ(view.goldShown.back(), before + booked);
}

}  // namespace
}  // namespace petalia::test
