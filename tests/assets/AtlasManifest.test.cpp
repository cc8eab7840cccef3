// Checks the generated atlases, bitmaps and fonts against the list of pictures the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/AssetFiles.h"

namespace {

namespace fs = std::filesystem;
using assettest::kAssets;
using assettest::loadAtlas;
using assettest::readFile;
using assettest::textureSize;

const fs::path kManifest = fs::path(PETALIA_SOURCE_DIR) / "game/assets/manifest-atlas.txt";
constexpr int kMaxAtlasSide = 2048;

struct ClipEntry {
    std::string prefix;
    int frames = 0;
    bool distinct = false;  // every frame shows something different (a meaning, not an animation)
};

struct AtlasEntry {
    std::vector<std::string> pictures;
    std::vector<ClipEntry> clips;
};

struct Manifest {
    std::map<std::string, AtlasEntry> atlases;
    std::vector<std::string> files;  // bitmaps and fonts, relative to the asset folder
};

Manifest readManifest() {
    Manifest manifest;
    std::istringstream lines(readFile(kManifest));
    std::string line, section;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first.front() == '[') {
            section = first.substr(1, first.size() - 2);
            continue;
        }
        if (section == "bitmap" || section == "font") {
            manifest.files.push_back(first);
            continue;
        }
        ClipEntry clip{first};
        std::string flag;
        if (words >> clip.frames) {
            clip.distinct = (words >> flag) && flag == "distinct";
            manifest.atlases[section].clips.push_back(clip);
        } else {
            manifest.atlases[section].pictures.push_back(first);
        }
    }
    return manifest;
}

// Names of the form prefix + four digits: the frames a clip made from the prefix plays.
std::vector<std::string> clipFrames(const engine::TextureAtlas& atlas, const std::string& prefix) {
    std::vector<std::string> frames;
    for (const auto& name : atlas.getNames(prefix)) {
        const std::string rest = name.substr(prefix.size());
        if (rest.size() == 4 && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            frames.push_back(name);
    }
    return frames;
}

class AtlasManifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { manifest = new Manifest(readManifest()); }
    static void TearDownTestSuite() {
        delete manifest;
        manifest = nullptr;
    }
    static Manifest* manifest;
};
Manifest* AtlasManifest::manifest = nullptr;

TEST_F(AtlasManifest, ListsEveryAtlasTheGameLoads) {
    std::set<std::string> stems;
    for (const auto& [stem, entry] : manifest->atlases) stems.insert(stem);
    EXPECT_EQ(stems, (std::set<std::string>{"atlas", "popup", "bg", "adfree"}));
    EXPECT_FALSE(manifest->files.empty());
}

TEST_F(AtlasManifest, EveryPictureAndClipTheGameAsksForIsInItsAtlas) {
    for (const auto& [stem, entry] : manifest->atlases) {
        std::string error;
        const auto atlas = loadAtlas(stem, error);
        ASSERT_NE(atlas, nullptr) << error;
        for (const auto& picture : entry.pictures)
            EXPECT_NE(atlas->getTexture(picture), nullptr) << stem << " lacks " << picture;
        for (const auto& clip : entry.clips) {
            const auto frames = clipFrames(*atlas, clip.prefix);
            ASSERT_EQ(static_cast<int>(frames.size()), clip.frames) << stem << " clip " << clip.prefix;
            for (int f = 0; f < clip.frames; ++f) {
                char expected[64];
                std::snprintf(expected, sizeof expected, "%s%04d", clip.prefix.c_str(), f);
                EXPECT_EQ(frames[static_cast<size_t>(f)], expected);
            }
        }
    }
}

TEST_F(AtlasManifest, ClipFramesShareOneSizeAndMeaningfulFramesDiffer) {
    for (const auto& [stem, entry] : manifest->atlases) {
        std::string error;
        const auto atlas = loadAtlas(stem, error);
        ASSERT_NE(atlas, nullptr) << error;
        for (const auto& clip : entry.clips) {
            std::set<std::pair<float, float>> sizes, regions;
            for (const auto& name : clipFrames(*atlas, clip.prefix)) {
                const auto texture = atlas->getTexture(name);
                sizes.insert({texture->width(), texture->height()});
                regions.insert({texture->region().x, texture->region().y});
            }
            EXPECT_EQ(sizes.size(), 1u) << stem << " clip " << clip.prefix << " mixes frame sizes";
            // Identical pictures are stored once, so frames that differ have their own regions.
            if (clip.distinct) {
                EXPECT_EQ(static_cast<int>(regions.size()), clip.frames)
                    << stem << " clip " << clip.prefix << " repeats a frame that should mean something else";
            }
        }
    }
}

TEST_F(AtlasManifest, AtlasPagesFitAndRegionsNeitherLeaveThePageNorOverlap) {
    for (const auto& [stem, entry] : manifest->atlases) {
        std::string error;
        const auto atlas = loadAtlas(stem, error);
        ASSERT_NE(atlas, nullptr) << error;
        const int width = atlas->page()->width(), height = atlas->page()->height();
        EXPECT_LE(width, kMaxAtlasSide);
        EXPECT_LE(height, kMaxAtlasSide);
        EXPECT_EQ(atlas->imagePath(), stem + ".ptex");
        std::map<std::pair<float, float>, engine::Rectangle> distinct;
        for (const auto& name : atlas->getNames()) {
            const auto& r = atlas->getTexture(name)->region();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= static_cast<float>(width) &&
                        r.bottom() <= static_cast<float>(height))
                << stem << ": " << name << " lies outside the page";
            distinct.emplace(std::make_pair(r.x, r.y), r);
        }
        std::vector<engine::Rectangle> rects;
        for (const auto& [corner, r] : distinct) rects.push_back(r);
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const auto& a = rects[i];
                const auto& b = rects[j];
                const bool apart = a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
                EXPECT_TRUE(apart) << stem << ": regions at (" << a.x << "," << a.y << ") and (" << b.x << "," << b.y
                                   << ") overlap";
            }
    }
}

TEST_F(AtlasManifest, BitmapsAreTextureFilesAndFontsAreTrueType) {
    for (const auto& file : manifest->files) {
        const fs::path path = kAssets / file;
        if (path.extension() == ".ptex") {
            EXPECT_TRUE(textureSize(path).has_value()) << file << " is not a texture file";
        } else {
            const std::string bytes = readFile(path);
            ASSERT_GE(bytes.size(), 4u) << file;
            EXPECT_EQ(bytes.substr(0, 4), std::string("\0\1\0\0", 4)) << file << " is not a TrueType font";
        }
    }
}

// Running the generator again gives byte-identical atlases, so builds are reproducible.
TEST_F(AtlasManifest, GeneratorOutputIsDeterministic) {
    std::vector<std::string> stems;
    for (const auto& [stem, entry] : manifest->atlases) stems.push_back(stem);
    const assettest::GeneratorRerun again(stems);
    ASSERT_TRUE(again.succeeded()) << again.command();
    for (const auto& stem : stems)
        for (const char* extension : {".ptex", ".xml"}) {
            const std::string file = stem + extension;
            EXPECT_EQ(readFile(again.dir() / file), readFile(kAssets / file)) << file << " differs on a rerun";
        }
}

}  // namespace
