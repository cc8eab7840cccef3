// The texture files the game loads decode through the game's own device, and each atlas page
// holds its pictures exactly where its description says.
#include "tests/assets/AssetFiles.h"

#include <gtest/gtest.h>

namespace {

using assettest::kAssets;

TEST(TextureFiles, EveryTextureFileDecodesToTheSizeItsHeaderGives) {
    int decoded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".ptex") continue;
        const auto page = assettest::loadPage(entry.path());
        const auto size = assettest::textureSize(entry.path());
        ASSERT_TRUE(page && size) << entry.path();
        EXPECT_EQ(std::make_pair(page->width, page->height), *size) << entry.path();
        ++decoded;
    }
    // The four atlases, the character atlas, the logo, the ad mask and the exit popup's pictures.
    EXPECT_EQ(decoded, 13);
}

// The generator trims every picture to the smallest box that holds all its pixels that are not
// fully transparent, so each region has ink on all four of its edges: a page written shifted,
// flipped, with another row length or without its alpha would show as a region with a bare edge.
TEST(TextureFiles, EveryAtlasRegionHasInkOnAllFourEdges) {
    for (const std::string stem : {"atlas", "popup", "bg", "adfree"}) {
        std::string error;
        const auto atlas = assettest::loadAtlas(stem, error);
        const auto page = assettest::loadPage(kAssets / (stem + ".ptex"));
        ASSERT_TRUE(atlas && page) << stem << ": " << error;
        int checked = 0;
        for (const auto& texture : atlas->getTextures()) {
            const engine::Rectangle& r = texture->region();
            const int left = static_cast<int>(r.x), top = static_cast<int>(r.y);
            const int right = left + static_cast<int>(r.width) - 1, bottom = top + static_cast<int>(r.height) - 1;
            if (right == left && bottom == top && page->alphaAt(left, top) == 0) continue;  // an empty picture
            const auto rowInked = [&](int y) {
                for (int x = left; x <= right; ++x)
                    if (page->alphaAt(x, y) != 0) return true;
                return false;
            };
            const auto columnInked = [&](int x) {
                for (int y = top; y <= bottom; ++y)
                    if (page->alphaAt(x, y) != 0) return true;
                return false;
            };
            EXPECT_TRUE(rowInked(top) && rowInked(bottom) && columnInked(left) && columnInked(right))
                << stem << " " << texture->name() << " at (" << left << ", " << top << ") has a bare edge";
            ++checked;
        }
        EXPECT_GT(checked, 0) << stem;
    }
}

}  // namespace
