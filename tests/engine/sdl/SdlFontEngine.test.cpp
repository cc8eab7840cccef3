#include "engine/backend/sdl/SdlFontEngine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::sdl {
namespace {

class SdlFontEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fonts.registerSystemFont("nanum")) {
            GTEST_SKIP() << "fonts-nanum is not installed";
        }
    }
    SdlFontEngine fonts;
};

TEST_F(SdlFontEngineTest, MeasuresKoreanAndEnglishRunsInPixels) {
    const FontStyle regular{"nanum", 20.0f, false};
    const FontStyle large{"nanum", 40.0f, false};

    const float hangul = fonts.measureWidth("꽃집", regular);
    EXPECT_GT(hangul, 30.0f);  // two full-width syllables at 20 px
    EXPECT_LT(hangul, 44.0f);
    EXPECT_NEAR(fonts.measureWidth("Flower", large), 2.0f * fonts.measureWidth("Flower", regular), 3.0f);
    EXPECT_EQ(fonts.measureWidth("", regular), 0.0f);
    EXPECT_GT(fonts.lineHeight(regular), 19.0f);
    // An unknown family falls back to the registered one instead of measuring nothing.
    EXPECT_EQ(fonts.measureWidth("꽃집", FontStyle{"missing", 20.0f, false}), hangul);
}

TEST_F(SdlFontEngineTest, RasterisesEachLineAtItsPlaceInTheTextColour) {
    TextLayout layout;
    layout.style = FontStyle{"nanum", 16.0f, false};
    layout.color = 0xCC2040;
    layout.width = 120;
    layout.height = 60;
    layout.lines = {TextLine{"Hello", 0.0f, 0.0f, 0.0f}, TextLine{"안녕", 60.0f, 30.0f, 0.0f}};
    const RgbaImage image = fonts.rasterize(layout);
    ASSERT_EQ(image.width, 120);
    ASSERT_EQ(image.height, 60);
    ASSERT_EQ(image.pixels.size(), 120U * 60U * 4U);

    // Where glyphs are opaque they carry the colour; ink is only where the lines were put.
    int inkTopLeft = 0;
    int inkBottomRight = 0;
    int inkElsewhere = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            const std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * 120 + x) * 4)];
            if (p[3] < 200) {
                continue;
            }
            EXPECT_EQ((p[0] << 16) | (p[1] << 8) | p[2], 0xCC2040);
            if (y < 30 && x < 60) {
                ++inkTopLeft;
            } else if (y >= 30 && x >= 60) {
                ++inkBottomRight;
            } else {
                ++inkElsewhere;
            }
        }
    }
    EXPECT_GT(inkTopLeft, 20);
    EXPECT_GT(inkBottomRight, 20);
    EXPECT_EQ(inkElsewhere, 0);
}

TEST_F(SdlFontEngineTest, BoldDrawsHeavierStrokes) {
    const auto ink = [this](bool bold) {
        TextLayout layout;
        layout.style = FontStyle{"nanum", 24.0f, bold};
        layout.width = 200;
        layout.height = 40;
        layout.lines = {TextLine{"Flower 꽃", 0, 0, 0}};
        const RgbaImage image = fonts.rasterize(layout);
        int total = 0;
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
            total += image.pixels[i];
        }
        return total;
    };
    EXPECT_GT(ink(true), ink(false) * 11 / 10);
}

TEST_F(SdlFontEngineTest, RefusesImpossibleBlocks) {
    TextLayout layout;
    layout.style = FontStyle{"nanum", 16.0f, false};
    layout.lines = {TextLine{"x", 0, 0, 0}};
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 10}}) {
        layout.width = width;
        layout.height = height;
        EXPECT_TRUE(fonts.rasterize(layout).pixels.empty()) << width << " x " << height;
    }
}

TEST_F(SdlFontEngineTest, AFamilyWhoseFileIsNoFontMeasuresNothing) {
    const auto folder = std::filesystem::temp_directory_path() / ("petalia-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "garbage.ttf", std::ios::binary) << std::string(4096, '\x7f');
    std::ofstream(folder / "empty.ttf", std::ios::binary);
    for (const char* file : {"garbage.ttf", "empty.ttf", "absent.ttf"}) {
        fonts.registerFont("broken", (folder / file).string());
        EXPECT_EQ(fonts.measureWidth("꽃집", FontStyle{"broken", 20.0f, false}), 0.0f) << file;
    }
    std::filesystem::remove_all(folder);
    EXPECT_GT(fonts.measureWidth("꽃집", FontStyle{"nanum", 20.0f, false}), 30.0f);  // the good family is untouched
}

}  // namespace
}  // namespace engine::sdl
