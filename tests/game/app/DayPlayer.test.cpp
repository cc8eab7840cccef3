#include "game/app/AutoPlayer.h"

#include <optional>

#include "tests/game/day/DayFixture.h"

namespace petalia::test {
namespace {

/// A day on the fixture's floor, the auto-player's finger on the stage's touch routing.
class DayPlayerTest : public DayFixture {
protected:
    void watch() { player.emplace(*game, taps); }

    /// Starts a day whose draws follow a fixed pseudo-random sequence, as an ordinary day's.
    void play(const std::string& itemString) {
        std::uint64_t state = 7;
        for (int i = 0; i < 20000; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            random.push(static_cast<double>(state >> 11) / 9007199254740992.0);
        }
        startDay(itemString);
        player.emplace(*game, taps);
    }

    /// Steps frames with the player watching until `done` holds; false after `limit` frames.
    bool playUntil(const std::function<bool()>& done, int limit) {
        return stepUntil(
            [&] {
                taps.afterFrame();
                player->afterFrame();
                return done();
            },
            limit);
    }

    [[nodiscard]] int placesSelling() const {
        int n = 0;
        for (const Flowerbq* b : game->getVFlowerObj()) n += b->isSell() ? 1 : 0;
        for (const Flowerpot* p : game->getVFPotObj()) n += p->isSell() ? 1 : 0;
        return n;
    }

    TapQueue taps{app.loop()};
    std::optional<DayPlayer> player;
};

// Every plant asks for care at least once in the day, pests break out, and left alone two of the
// seven plants of this day wilt.
TEST_F(DayPlayerTest, KeepsEveryPlantOfTheStarterShopAliveThroughTheDay) {
    play(std::string(ItemMgr::START_ITEMS));
    const int planted = placesSelling();
    ASSERT_EQ(planted, 7);
    ASSERT_TRUE(playUntil([&] { return game->gameState() != InGame::GAME_PLAY; }, InGame::DAY_FRAMES + 600));
    EXPECT_EQ(placesSelling(), planted) << "a plant wilted";
    // Each met request is one experience, and every plant asks within its first 100 seconds.
    EXPECT_GE(game->getDayExp(), planted);
}

// The fixture's draws: every plant asks at once; the pot at place 16 for sunlight, the others
// for water or the sprayer. The phone rings after 20 s and asks for a bouquet.
TEST_F(DayPlayerTest, SunsAPlantOnTheTableAndDeliversAPhoneOrder) {
    std::string itemString(ItemMgr::START_ITEMS);
    items.setData(itemString);
    items.setItem(ItemMgr::PHONE, 1);
    startDay(items.getSaveData());
    for (double r : {0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.95}) random.push(r);
    watch();
    ASSERT_TRUE(playUntil([&] { return pot(16)->getPlantData()->order == ItemMgr::STABLE; }, 10));
    ASSERT_TRUE(playUntil([&] { return game->table()->sunning(); }, 900)) << "the plant goes to the table";
    ASSERT_TRUE(playUntil([&] { return pot(16)->isSell(); }, 900)) << "and back into its pot";
    EXPECT_EQ(pot(16)->getPlantData()->order, 0) << "its request is met";
    EXPECT_EQ(game->table()->plant(), nullptr);

    ASSERT_TRUE(playUntil([&] { return game->getPhone()->state() == Phone::BUBBLE; }, 1200)) << "she answers";
    ASSERT_TRUE(playUntil([&] { return game->getPhone()->state() != Phone::BUBBLE; }, game->getPhone()->patience()));
    EXPECT_EQ(game->getPhone()->state(), Phone::ACT) << "the goods were set down, the order did not lapse";
}

}  // namespace
}  // namespace petalia::test
