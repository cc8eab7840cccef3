#include "engine/overlay/PhotoPicker.h"

#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/ScrollPane.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using Thumbnail = PhotoPicker::Thumbnail;

/// A picker on a 1600 x 960 window (twice the stage's points) whose thumbnails come from a
/// reader that counts its calls and makes a wide picture of the size asked for.
class PhotoPickerTest : public ::testing::Test {
protected:
    static constexpr float kListX = 40, kListY = 60, kListHeight = 336;

    PhotoPickerTest() {
        picker = app.stage().nativeLayer().addChild(std::make_unique<PhotoPicker>(&app.device()));
        picker->setThumbnailReader([this](const std::filesystem::path& file, int maxSide) -> std::optional<PixelImage> {
            readFiles.push_back(file);
            askedSide = maxSide;
            return PixelImage::filled(maxSide, maxSide / 2, 0x3366CCFF);
        });
    }

    void open(std::size_t count) {
        std::vector<std::filesystem::path> files;
        for (std::size_t k = 0; k < count; ++k) files.emplace_back("/pics/" + std::to_string(k) + ".jpg");
        picker->open(files, [this](std::optional<std::filesystem::path> picked) { answers.push_back(picked); });
    }

    /// Runs frames until the reader has caught up with what is in view (bounded).
    void settle() {
        for (int frame = 0; frame < 60; ++frame) {
            const std::size_t before = readFiles.size();
            app.step();
            if (readFiles.size() == before) return;
        }
        FAIL() << "the reader never caught up";
    }

    /// The stage point at the middle of cell `index` with the list at its current offset.
    [[nodiscard]] Point cellCentre(std::size_t index) const {
        const auto column = static_cast<float>(index % PhotoPicker::COLUMNS);
        const auto row = static_cast<float>(index / PhotoPicker::COLUMNS);
        return {kListX + PhotoPicker::CELL_WIDTH * (column + 0.5f),
                kListY + picker->list().offset() + PhotoPicker::CELL_HEIGHT * (row + 0.5f)};
    }

    /// The cells whose thumbnails are in the given state.
    [[nodiscard]] std::vector<std::size_t> cellsIn(Thumbnail state) const {
        std::vector<std::size_t> cells;
        for (std::size_t k = 0; k < picker->pictures().size(); ++k) {
            if (picker->thumbnail(k) == state) cells.push_back(k);
        }
        return cells;
    }

    headless::HeadlessApp app{1600, 960};
    PhotoPicker* picker = nullptr;
    std::vector<std::filesystem::path> readFiles;
    int askedSide = 0;
    std::vector<std::optional<std::filesystem::path>> answers;
};

TEST_F(PhotoPickerTest, ReadsOnlyTheThumbnailsInViewAFewAFrameAtTheSizeTheyAreDrawn) {
    open(100);
    EXPECT_TRUE(readFiles.empty()) << "opening reads nothing";
    app.step();
    EXPECT_EQ(readFiles.size(), static_cast<std::size_t>(PhotoPicker::READS_PER_FRAME));
    settle();
    // The view shows rows 0..2 (the third in part): 18 cells of 100, read in order.
    ASSERT_EQ(readFiles.size(), 18U);
    EXPECT_EQ(readFiles.front(), "/pics/0.jpg");
    EXPECT_EQ(readFiles.back(), "/pics/17.jpg");
    EXPECT_EQ(askedSide, 216) << "the square's 108 points on a window of twice the stage";
    EXPECT_EQ(picker->thumbnailsHeld(), 18U);

    // A wide thumbnail spans its square's width, centred in its height.
    const Rectangle box = picker->thumbnailBounds(0);
    EXPECT_FLOAT_EQ(box.width, PhotoPicker::THUMBNAIL_SIDE);
    EXPECT_FLOAT_EQ(box.height, PhotoPicker::THUMBNAIL_SIDE / 2);
    EXPECT_FLOAT_EQ(box.y - 4, (PhotoPicker::THUMBNAIL_SIDE - box.height) / 2);
}

TEST_F(PhotoPickerTest, TheWheelAndADragScrollTheGridAndFarCellsLetTheirThumbnailsGo) {
    open(100);  // 17 rows
    settle();
    app.loop().pushWheel(400, 200, 3);  // 120 points on
    settle();
    EXPECT_FLOAT_EQ(picker->list().offset(), -120);
    EXPECT_EQ(readFiles.size(), 24U) << "row 3 came into view";

    app.loop().pushWheel(400, 200, 100);  // to the end
    settle();
    EXPECT_FLOAT_EQ(picker->list().offset(), picker->list().minOffset());
    // In view and read: rows 14..16 (the last has 4 cells); rows 0..3, far above, let go.
    EXPECT_EQ(picker->thumbnailsHeld(), 16U);
    EXPECT_EQ(cellsIn(Thumbnail::Shown).front(), 84U);
    EXPECT_EQ(cellsIn(Thumbnail::Waiting).size(), 84U);

    // A drag back up reads the top rows again; a drag is no tap.
    const std::size_t readBefore = readFiles.size();
    app.touch(TouchPhase::BEGAN, 400, 120);
    for (int y = 140; y <= 440; y += 20) {
        app.touch(TouchPhase::MOVED, 400, static_cast<float>(y));
        app.step();
    }
    app.touch(TouchPhase::ENDED, 400, 440);
    app.step();
    EXPECT_TRUE(answers.empty());
    EXPECT_GT(picker->list().offset(), picker->list().minOffset() + 250);
    app.loop().pushWheel(400, 200, -100);
    settle();
    EXPECT_EQ(picker->list().offset(), 0);
    EXPECT_EQ(picker->thumbnail(0), Thumbnail::Shown);
    EXPECT_GT(readFiles.size(), readBefore + 18) << "the top rows were read again";
}

TEST_F(PhotoPickerTest, ATapPicksTheCellUnderItCancelAnswersNothingAndClosingLetsTheThumbnailsGo) {
    open(40);
    settle();
    app.loop().pushWheel(400, 200, 2);
    settle();
    const std::size_t held = picker->thumbnailsHeld();
    const std::size_t pages = app.device().livePages();  // the names' too
    const Point cell = cellCentre(14);
    app.tap(cell.x, cell.y);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], std::filesystem::path("/pics/14.jpg"));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->thumbnailsHeld(), 0U);
    app.step();
    EXPECT_EQ(app.device().livePages(), pages - held) << "the thumbnails' textures are gone";

    open(0);
    app.tap(400, 408 + 22);
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_FALSE(answers[1].has_value());
}

TEST_F(PhotoPickerTest, ACellWithoutAThumbnailShowsThePlaceholderAndCanStillBePicked) {
    picker->setThumbnailReader([](const std::filesystem::path& file, int side) -> std::optional<PixelImage> {
        if (file == "/pics/1.jpg") return std::nullopt;
        return PixelImage::filled(side / 3, side, 0xFFFFFFFF);  // tall
    });
    open(3);
    settle();
    app.step(2);
    EXPECT_EQ(picker->thumbnail(0), Thumbnail::Shown);
    EXPECT_EQ(picker->thumbnail(1), Thumbnail::Unreadable);
    EXPECT_EQ(picker->thumbnail(2), Thumbnail::Shown);
    const Rectangle tall = picker->thumbnailBounds(2);
    EXPECT_FLOAT_EQ(tall.height, PhotoPicker::THUMBNAIL_SIDE);
    EXPECT_NEAR(tall.width, PhotoPicker::THUMBNAIL_SIDE / 3, 0.5f);
    auto* cell = dynamic_cast<DisplayObjectContainer*>(picker->list().content().getChildByName("photoCell1"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->getChildByName("photoPlaceholder")->visible());
    const Point centre = cellCentre(1);
    app.tap(centre.x, centre.y);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], std::filesystem::path("/pics/1.jpg"));
}

}  // namespace
}  // namespace engine
