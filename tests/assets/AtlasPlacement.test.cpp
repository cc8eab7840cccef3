// Checks how the generated pictures sit in their frames: nothing is cut flat at the top of its
// frame, everything the game centres carries its pivot, and every caption fits where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/AssetFiles.h"

namespace {

namespace fs = std::filesystem;
using assettest::kAssets;
using assettest::readFile;

const fs::path kReport = kAssets.parent_path() / "assetgen-report";

std::unique_ptr<engine::TextureAtlas> loadAtlas(const std::string& stem) {
    std::string error;
    auto atlas = assettest::loadAtlas(stem, error);
    EXPECT_NE(atlas, nullptr) << error;
    return atlas;
}

bool startsWith(const std::string& name, const std::string& prefix) { return name.rfind(prefix, 0) == 0; }

// Pictures whose top edge is meant to run on: light falling from above the frame.
bool continuesUpwards(const std::string& name) { return startsWith(name, "sunshine"); }

// A picture is cut at the top when its first row holds solid pixels but only over a small part of
// the frame's width: the top of an object sliced off, rather than the edge of a board, a bar or a
// full-screen picture that fills its frame from side to side, or a faint edge of smoothing.
TEST(AtlasPlacement, NoPictureIsCutFlatAtTheTopOfItsFrame) {
    for (const std::string stem : {"atlas", "popup", "bg", "adfree"}) {
        const auto atlas = loadAtlas(stem);
        const auto page = assettest::loadPage(kAssets / (stem + ".ptex"));
        ASSERT_TRUE(atlas && page) << stem;
        for (const auto& texture : atlas->getTextures()) {
            const engine::Rectangle drawn = texture->drawRect();
            if (drawn.y > 0.5f || continuesUpwards(texture->name()) || texture->rotated()) continue;
            const engine::Rectangle& region = texture->region();
            int covered = 0, solid = 0;
            for (int x = 0; x < static_cast<int>(region.width); ++x) {
                const int alpha = page->alphaAt(static_cast<int>(region.x) + x, static_cast<int>(region.y));
                covered += alpha > 40;
                solid += alpha > 200;
            }
            if (solid == 0) continue;
            EXPECT_GE(covered, 0.4 * texture->width())
                << stem << " " << texture->name() << " touches the top of its frame over " << covered << " of "
                << texture->width() << " pixels: it is cut off there";
        }
    }
}

// Everything the game places by its middle or its foot: floor objects it centres, goods, tools,
// markers, bubbles, effects and the heads-up icons. Each of their frames needs a pivot inside it.
TEST(AtlasPlacement, EveryPictureTheGameCentresHasAPivotInsideItsFrame) {
    const std::vector<std::string> centred = {
        "tPoint", "candle", "trash", "phone", "counter", "watering", "tonic", "sprayer", "pesticide", "seed", "etc",
        "basket", "wrapper", "bouquet", "fpot", "flower", "wreath", "chk_mc", "buy_mc", "arrow", "particle", "cusPop",
        "plantPop", "cusPopIn", "goodAni", "bug", "fly", "bloom", "tAni", "wAni", "pAni", "sAni", "sunshine",
        "phoneAni", "warning", "alertPop", "iconRuby", "iconGold", "iconClock", "touchStart", "loading", "ready"};
    const auto atlas = loadAtlas("atlas");
    ASSERT_TRUE(atlas);
    for (const auto& prefix : centred) {
        const auto pictures = atlas->getTextures(prefix);
        EXPECT_FALSE(pictures.empty()) << "no picture starts with " << prefix;
        for (const auto& texture : pictures) {
            ASSERT_TRUE(texture->pivot()) << texture->name() << " has no pivot";
            EXPECT_TRUE(texture->pivot()->x >= 0 && texture->pivot()->x <= texture->width() && texture->pivot()->y >= 0 &&
                        texture->pivot()->y <= texture->height())
                << texture->name() << " hangs from a point outside its frame";
        }
    }
    // Goods of one kind share a pivot, so a bucket, its flowers and its cover line up.
    for (const std::string name : {"bouquet0000", "bouquet_cover0000", "flower0000", "basket0000", "wrapper_cover0003"})
        EXPECT_EQ(atlas->getTexture(name)->pivot()->y, atlas->getTexture("flower0005")->pivot()->y) << name;
}

struct CaptionRow {
    std::string text;
    double width = 0, height = 0, requested = 0, used = 0;
    bool fits = false;
};

std::vector<CaptionRow> readCaptions() {
    std::vector<CaptionRow> rows;
    std::istringstream lines(readFile(kReport / "captions.tsv"));
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        if (cells.size() != 6) {
            ADD_FAILURE() << "malformed caption row: " << line;
            continue;
        }
        rows.push_back({cells[0], std::stod(cells[1]), std::stod(cells[2]), std::stod(cells[3]), std::stod(cells[4]), cells[5] == "yes"});
    }
    return rows;
}

// Every caption the generator drew fits its box at the size it was drawn, and none had to shrink
// to under three quarters of its size to get there.
TEST(AtlasPlacement, EveryCaptionFitsItsBoxNearTheSizeItWasGiven) {
    const auto rows = readCaptions();
    ASSERT_GT(rows.size(), 200u) << "the caption table " << (kReport / "captions.tsv") << " is missing or short";
    for (const auto& row : rows) {
        EXPECT_TRUE(row.fits) << '"' << row.text << "\" overflows its " << row.width << " x " << row.height << " box";
        EXPECT_GE(row.used, 0.75 * row.requested)
            << '"' << row.text << "\" shrank from " << row.requested << " to " << row.used << " px to fit " << row.width << " x "
            << row.height;
    }
}

}  // namespace
