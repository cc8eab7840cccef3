// The texture files the game loads hold exactly the pixels of the PNG pictures written beside
// them (which the contact sheets, the composites and these tests read).
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "tests/assets/AssetFiles.h"

#include <gtest/gtest.h>

namespace {

using assettest::kAssets;

TEST(TextureFiles, EveryTextureFileHoldsThePixelsOfItsPicture) {
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".ptex") continue;
        const auto png = std::filesystem::path(entry.path()).replace_extension(".png");
        int width = 0;
        int height = 0;
        int pngWidth = 0;
        int pngHeight = 0;
        std::vector<std::uint8_t> pixels;
        std::vector<std::uint8_t> pngPixels;
        ASSERT_TRUE(engine::sdl::SdlGraphicsDevice::decodeImage(entry.path().string(), width, height, pixels)) << entry.path();
        ASSERT_TRUE(engine::sdl::SdlGraphicsDevice::decodeImage(png.string(), pngWidth, pngHeight, pngPixels)) << png;
        EXPECT_EQ(width, pngWidth) << entry.path();
        EXPECT_EQ(height, pngHeight) << entry.path();
        EXPECT_TRUE(pixels == pngPixels) << entry.path() << " differs from its PNG";
        ++compared;
    }
    // The atlases, the character atlas, the logo, the ad mask and the exit popup's pictures.
    EXPECT_GE(compared, 13);
}

}  // namespace
