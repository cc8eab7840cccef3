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

    /// The picture frames of the day's plants as they look wilted, by bucket and pot.
    void rememberWiltedLooks() {
        const auto wiltedLook = [&](const PlantMgr::PlantRef& record) {
            if (record == nullptr) return -2;
            PlantMyData withered = *record;
            withered.bloom = PlantMyData::WITHERED;
            return plants.getDecoImgFrm(withered);
        };
        for (const Flowerbq* b : game->day().getVFlowerObj()) bucketWilted.push_back(wiltedLook(b->plantData()));
        for (const Flowerpot* p : game->day().getVFPotObj()) potWilted.push_back(wiltedLook(p->plantData()));
    }

    /// Places that show a wilted plant (a sold pot shows an empty one).
    [[nodiscard]] int placesWilted() const {
        int n = 0;
        for (std::size_t i = 0; i < bucketWilted.size(); ++i) n += game->day().getVFlowerObj()[i]->flowerFrame() == bucketWilted[i];
        for (std::size_t i = 0; i < potWilted.size(); ++i) n += game->day().getVFPotObj()[i]->pictureFrame() == potWilted[i];
        return n;
    }

    std::vector<int> bucketWilted;
    std::vector<int> potWilted;

    TapQueue taps{app.loop()};
    std::optional<DayPlayer> player;
};

// Every plant asks for care at least once in the day, pests break out, and customers order at the
// counter: left alone, all seven plants of this day wilt and six customers leave angry.
TEST_F(DayPlayerTest, KeepsThePlantsOfTheStarterShopAliveAndServesEveryCustomer) {
    play(std::string(ItemMgr::START_ITEMS));
    rememberWiltedLooks();
    const int planted = 7;
    ASSERT_TRUE(playUntil([&] { return game->day().gameState() != ShopDay::GAME_PLAY; }, ShopDay::DAY_FRAMES + 1800));
    EXPECT_EQ(placesWilted(), 0);
    EXPECT_GT(game->day().cusServed(), 0);
    EXPECT_EQ(game->day().cusLost(), 0) << "a customer left angry";
    // Each met request is one experience, and every plant asks within its first 100 seconds.
    EXPECT_GE(game->day().getDayExp(), planted);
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
    ASSERT_TRUE(playUntil([&] { return game->day().table()->sunning(); }, 900)) << "the plant goes to the table";
    ASSERT_TRUE(playUntil([&] { return pot(16)->isSell(); }, 900)) << "and back into its pot";
    EXPECT_EQ(pot(16)->getPlantData()->order, 0) << "its request is met";
    EXPECT_EQ(game->day().table()->plant(), nullptr);

    ASSERT_TRUE(playUntil([&] { return game->day().getPhone()->state() == Phone::BUBBLE; }, 1200)) << "she answers";
    ASSERT_TRUE(playUntil([&] { return game->day().getPhone()->state() != Phone::BUBBLE; }, game->day().getPhone()->patience()));
    EXPECT_EQ(game->day().getPhone()->state(), Phone::ACT) << "the goods were set down, the order did not lapse";
}

// The phone rings at frame 600 and rings out at 1500; from its first ring on every draw is 0.85,
// so it stays quiet for 1515 frames and rings again at 3015, for goods (sundries are owned),
// until 3915. The shop closes while it rings: an answered call would hold the day open for its
// order, so the player, watching from closing time on, leaves it to ring out.
TEST_F(DayPlayerTest, LeavesARingAfterClosingTimeAlone) {
    items.setData(std::string(ItemMgr::START_ITEMS));
    items.setItem(ItemMgr::PHONE, 1);
    items.setItem(ItemMgr::ETC, 1);
    startDay(items.getSaveData());
    Phone& phone = *game->day().getPhone();
    ASSERT_TRUE(stepUntil([&] { return phone.state() == Phone::BELL; }, 700));
    random = engine::ScriptedRandom({}, 0.85);
    ASSERT_TRUE(stepUntil([&] { return game->day().clearFlag(); }, ShopDay::DAY_FRAMES));
    ASSERT_EQ(phone.state(), Phone::BELL) << "the phone rings at closing time";
    watch();
    bool sent = false;
    ASSERT_TRUE(playUntil(
        [&] {
            const auto& queue = game->day().lumiPath();
            sent |= game->day().nowDest() == &phone || std::find(queue.begin(), queue.end(), &phone) != queue.end();
            return phone.state() != Phone::BELL;
        },
        Phone::RING_TIME));
    EXPECT_FALSE(sent) << "she was sent to the phone";
    EXPECT_EQ(phone.state(), Phone::WAIT) << "it rang out unanswered";
}

}  // namespace
}  // namespace petalia::test
