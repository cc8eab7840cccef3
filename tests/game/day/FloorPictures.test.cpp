// The floor drawn for real on SDL's software renderer from the generated pictures, at the
// stage's size and at twice it. The pictures are kept in PETALIA_DAY_PICTURES (or the
// temporary folder) for looking at.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/PopOrder.h"
#include "game/objects/Table.h"
#include "game/objects/TableObj.h"
#include "game/screens/InGame.h"
#include "tests/game/day/PictureWorld.h"
#include "tests/support/PngPicture.h"

namespace petalia::test {
namespace {

using testsupport::changedIn;
using testsupport::Picture;
using testsupport::readPicture;

class FloorPictures : public ::testing::TestWithParam<int> {};

TEST_P(FloorPictures, StartOfDayBubblesAndPestsAndCarrying) {
    if (!picturesGenerated()) GTEST_SKIP() << "this build generates no pictures";
    const int scale = GetParam();
    const auto folder = picturesFolder();
    PictureWorld world(scale, "petalia-day-pictures", folder, 0.001);
    engine::sdl::InProcessApp& app = world.app;
    ItemMgr items;
    PlantMgr plants;
    items.setData(ItemMgr::START_ITEMS);
    // Every place planted from the catalogue, every third potted plant in full bloom.
    std::vector<std::string> byKind[8];
    for (const auto& data : plants.getCatalogue()) byKind[data.cate[0] - 'A'].push_back(data.code);
    std::string planted;
    const auto place = [&](const std::string& code, int pos, int bloom) {
        planted += (planted.empty() ? "" : "@") + code + ",1,1,7," + std::to_string(bloom) + "," + std::to_string(pos);
    };
    for (int pos = 1; pos <= 9; ++pos) place(byKind[0][static_cast<std::size_t>(pos - 1)], pos, 0);
    for (int pos = 10; pos <= 27; ++pos) {
        const auto& kind = byKind[1 + (pos - 10) % 5];
        place(kind[static_cast<std::size_t>((pos - 10) / 5) % kind.size()], pos, pos % 3 == 0 ? 100 : 0);
    }
    for (int pos = 28; pos <= 30; ++pos) place(byKind[6][static_cast<std::size_t>(pos - 28)], pos, 0);
    for (int pos = 31; pos <= 32; ++pos) place(byKind[7][static_cast<std::size_t>(pos - 31)], pos, 0);
    plants.setData(planted);

    InGame* game = app.stage().addChild(std::make_unique<InGame>());
    game->day().setLevel(2);
    game->initialize();
    game->endShop();
    for (int i = 0; i < 60 && game->day().gameState() != ShopDay::GAME_PLAY; ++i) app.step();
    ASSERT_EQ(game->day().gameState(), ShopDay::GAME_PLAY);

    const std::string size = std::to_string(800 * scale) + "x" + std::to_string(480 * scale);
    const auto start = folder / ("day-start-" + size + ".png");
    ASSERT_TRUE(app.stepAndScreenshot(start.string()));

    // Every plant asks within a few frames; pests break out on the buckets (they would after
    // about 36 s of the day).
    app.step(15);
    for (Flowerbq* bucket : game->day().getVFlowerObj()) bucket->setBug();
    ASSERT_TRUE(game->day().getVFlowerObj()[0]->isbug());
    const auto bubbles = folder / ("day-bubbles-" + size + ".png");
    ASSERT_TRUE(app.stepAndScreenshot(bubbles.string()));
    // Every request bubble lies wholly on the stage and off every other object's touch area (a
    // point of overlap is rounding), so a finger on a bubble lands on the object it speaks for.
    std::vector<const PlantPlace*> asking;
    for (const Flowerpot* each : game->day().getVFPotObj()) asking.push_back(each);
    for (const Flowerbq* each : game->day().getVFlowerObj()) asking.push_back(each);
    int open = 0;
    for (const PlantPlace* asker : asking) {
        if (!asker->bubble().visible()) continue;
        ++open;
        const engine::Rectangle bubble = asker->bubble().getBounds(&app.stage());
        EXPECT_GE(bubble.x, 0.0F) << asker->pos();
        EXPECT_GE(bubble.y, 0.0F) << asker->pos();
        EXPECT_LE(bubble.x + bubble.width, 800.0F) << asker->pos();
        EXPECT_LE(bubble.y + bubble.height, 480.0F) << asker->pos();
        for (const FloorObject* other : game->day().checkObjects()) {
            if (other == asker || other->touchArea() == nullptr || !other->visible()) continue;
            const engine::Rectangle area = other->touchArea()->getBounds(&app.stage());
            const float across = std::min(bubble.x + bubble.width, area.x + area.width) - std::max(bubble.x, area.x);
            const float down = std::min(bubble.y + bubble.height, area.y + area.height) - std::max(bubble.y, area.y);
            EXPECT_FALSE(across > 1.5F && down > 1.5F)
                << "the bubble of place " << asker->pos() << " lies over " << other->touchArea()->name();
        }
    }
    EXPECT_EQ(open, 30);  // 21 pots and 9 buckets ask

    // She lifts the plant of place 12 and walks off with it towards the sunlight table.
    Flowerpot* pot = game->day().getVFPotObj()[2];
    const auto lift = pot->touchPoint();
    app.tap(lift.x, lift.y);
    for (int i = 0; i < 300 && game->day().lumi()->getPlantData() == nullptr; ++i) app.step();
    ASSERT_NE(game->day().lumi()->getPlantData(), nullptr);
    const auto table = game->day().table()->touchPoint();
    app.tap(table.x, table.y);
    app.step(30);
    const auto carrying = folder / ("day-carrying-" + size + ".png");
    ASSERT_TRUE(app.stepAndScreenshot(carrying.string()));

    const Picture first = readPicture(start);
    const Picture second = readPicture(bubbles);
    const Picture third = readPicture(carrying);
    ASSERT_EQ(first.width, 800 * scale);
    ASSERT_EQ(second.width, 800 * scale);
    // The floor is drawn: the picture is far from one colour.
    int differentFromCorner = 0;
    for (int y = 0; y < first.height; y += 7) {
        for (int x = 0; x < first.width; x += 7) differentFromCorner += first.at(x, y) != first.at(0, 0) ? 1 : 0;
    }
    EXPECT_GT(differentFromCorner, first.width * first.height / 49 / 4);
    // A request bubble opened over the first pot, a back-row one, on its own touch area and so
    // on the stage; pests sit on the first bucket.
    const auto potPoint = game->day().getVFPotObj()[0]->touchPoint();
    EXPECT_GT(changedIn(first, second, static_cast<int>(potPoint.x) - 15, static_cast<int>(potPoint.y) - 20,
                        static_cast<int>(potPoint.x) + 15, static_cast<int>(potPoint.y) + 10, scale),
              100 * scale * scale);
    const auto bucketPoint = game->day().getVFlowerObj()[0]->localToGlobal({0, 0});
    EXPECT_GT(changedIn(first, second, static_cast<int>(bucketPoint.x) - 14, static_cast<int>(bucketPoint.y) - 22,
                        static_cast<int>(bucketPoint.x) + 14, static_cast<int>(bucketPoint.y) - 6, scale),
              100 * scale * scale);
    // Her place by the counter is empty now: she walked away.
    const auto home = FloorGrid::cellPoint({11, 5});
    EXPECT_GT(changedIn(second, third, static_cast<int>(home.x) - 15, static_cast<int>(home.y) - 60,
                        static_cast<int>(home.x) + 15, static_cast<int>(home.y), scale),
              100 * scale * scale);
    app.stage().removeChildren();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FloorPictures, ::testing::Values(1, 2));

}  // namespace
}  // namespace petalia::test
