/*
 * Builds the art and the save strings for a simulated shop day without decoding a pixel. In Art,
 * load goes through atlas to page, which tells the fake device a picture's size and then gets a
 * texture source from it. A failure travels back up as null or false, so a caller can carry on
 * without art. The two string builders need managers whose catalogue or level table can already be
 * read.
 */
#pragma once

// What the shop-day benchmarks share: the real pictures and skeletons on a headless device, and
// the shop with every place planted and every item at its highest level.

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/headless/FakeGraphicsDevice.h"
#include "engine/skeleton/Factory.h"
#include "engine/texture/TextureAtlas.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"

namespace daybench {

inline double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A file that can't be opened gives an empty string, which pngSize then rejects by its length.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A PNG's size from its header, so the headless device can stand in for the picture.
inline bool pngSize(const std::string& bytes, int& width, int& height) {
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return false;
    // Without the unsigned cast, a byte of 0x80 or more could turn negative and spoil the OR.
    // Bytes 0, 0, 3, 32 give 3 * 256 + 32 = 800.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    width = static_cast<int>((at(16) << 24) | (at(17) << 16) | (at(18) << 8) | at(19));
    height = static_cast<int>((at(20) << 24) | (at(21) << 16) | (at(22) << 8) | at(23));
    return width > 0 && height > 0;
}

struct Art {
    engine::headless::FakeGraphicsDevice device;
    std::unique_ptr<engine::TextureAtlas> game;
    std::unique_ptr<engine::TextureAtlas> backgrounds;
    engine::skeleton::Factory characters;

    std::shared_ptr<engine::TextureSource> page(const std::filesystem::path& png) {
        int width = 0;
        int height = 0;
        if (!pngSize(readFile(png), width, height)) return nullptr;
        device.addImage(png.string(), width, height);
        return device.loadImage(png.string());
    }

    std::unique_ptr<engine::TextureAtlas> atlas(const std::filesystem::path& dir, const std::string& stem) {
        const auto source = page(dir / (stem + ".png"));
        if (source == nullptr) return nullptr;
        return engine::TextureAtlas::fromXml(source, readFile(dir / (stem + ".xml")));
    }

    // Both atlases are tried before the check, so one may be set even when this returns false.
    bool load(const std::filesystem::path& dir) {
        game = atlas(dir, "atlas");
        backgrounds = atlas(dir, "bg");
        const auto charPage = page(dir / "char" / "char_tex.png");
        if (game == nullptr || backgrounds == nullptr || charPage == nullptr) return false;
        return characters.parseSkeletonData(readFile(dir / "char" / "char_ske.json"), "char").ok() &&
               characters.parseTextureAtlasData(readFile(dir / "char" / "char_tex.json"), charPage, "char").ok();
    }
};

// Every place planted, in full bloom where it can be: cut flowers in the buckets, shelf plants,
// large plants, wreaths.
inline std::string everyPlacePlanted(const petalia::PlantMgr& plants) {
    // Indexed by the category's first letter, which must lie between 'A' and 'H'.
    std::vector<std::string> byKind[8];
    for (const auto& data : plants.getCatalogue()) byKind[data.cate[0] - 'A'].push_back(data.code);
    std::string text;
    const auto add = [&](const std::string& code, int pos) {
        if (!text.empty()) text += "@";
        text += code + ",1,1,7,0," + std::to_string(pos);
    };
    // These lookups are unchecked: the catalogue needs nine codes of kind A, and further down
    // three of G and two of H.
    for (int pos = 1; pos <= 9; ++pos) add(byKind[0][static_cast<std::size_t>(pos - 1)], pos);
    for (int pos = 10; pos <= 27; ++pos) {
        // Neighbouring places cycle through kinds B to F, and each full round moves on one code:
        // place 10 takes B's first, place 15 its second. The modulo wraps short lists, but an
        // empty one would divide by zero.
        const auto& kind = byKind[1 + (pos - 10) % 5];
        add(kind[static_cast<std::size_t>((pos - 10) / 5) % kind.size()], pos);
    }
    for (int pos = 28; pos <= 30; ++pos) add(byKind[6][static_cast<std::size_t>(pos - 28)], pos);
    for (int pos = 31; pos <= 32; ++pos) add(byKind[7][static_cast<std::size_t>(pos - 31)], pos);
    return text;
}

inline std::string everyItemAtItsTop(const petalia::ItemMgr& items) {
    std::string text;
    // The position in the list is the item's id, so no id may be skipped.
    for (int id = 0; id < petalia::ItemMgr::MAX_ITEM; ++id) {
        text += (id ? "," : "") + std::to_string(items.getMaxLv(id));
    }
    return text;
}

}  // namespace daybench
