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
#include "engine/backend/texturefile/TextureFile.h"
#include "engine/skeleton/Factory.h"
#include "engine/texture/TextureAtlas.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/FloorObject.h"
#include "game/screens/InGame.h"

namespace daybench {

inline double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A file that can't be opened gives an empty string, which pngSize then rejects by its length.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Art {
    engine::headless::FakeGraphicsDevice device;
    std::unique_ptr<engine::TextureAtlas> game;
    std::unique_ptr<engine::TextureAtlas> backgrounds;
    engine::skeleton::Factory characters;

    // The page's size from its texture file's header, so the headless device can stand in for it.
    std::shared_ptr<engine::TextureSource> page(const std::filesystem::path& file) {
        const auto size = engine::TextureFile::sizeOf(readFile(file));
        if (!size) return nullptr;
        device.addImage(file.string(), size->first, size->second);
        return device.loadImage(file.string());
    }

    std::unique_ptr<engine::TextureAtlas> atlas(const std::filesystem::path& dir, const std::string& stem) {
        const auto source = page(dir / (stem + ".ptex"));
        if (source == nullptr) return nullptr;
        return engine::TextureAtlas::fromXml(source, readFile(dir / (stem + ".xml")));
    }

    bool load(const std::filesystem::path& dir) {
        game = atlas(dir, "atlas");
        backgrounds = atlas(dir, "bg");
        const auto charPage = page(dir / "char" / "char_tex.ptex");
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

/// Every item at its highest level and every place planted, as the two strings the managers
/// take (kept, so that each day can start from them again).
struct BusyShop {
    std::string items;
    std::string plants;

    static BusyShop stock(petalia::ItemMgr& itemMgr, petalia::PlantMgr& plantMgr) {
        itemMgr.init();
        plantMgr.init();
        BusyShop shop{everyItemAtItsTop(itemMgr), everyPlacePlanted(plantMgr)};
        shop.restock(itemMgr, plantMgr);
        return shop;
    }
    /// As after a day's result: whatever the day sold or threw away comes back.
    void restock(petalia::ItemMgr& itemMgr, petalia::PlantMgr& plantMgr) const {
        itemMgr.setData(items);
        plantMgr.setData(plants);
    }
};

/// As after a day's result: the floor is rebuilt, the shop mode opens and is left, and frames
/// run until the day plays. False when it does not start within `most` frames.
template <class Frame>
bool openTheDay(petalia::InGame& game, Frame&& frame, int most = 600) {
    game.updateGame();
    game.startShop();
    game.endShop();
    for (int i = 0; i < most && game.day().gameState() != petalia::ShopDay::GAME_PLAY; ++i) frame();
    return game.day().gameState() == petalia::ShopDay::GAME_PLAY;
}

/// Keeps the shopkeeper busy without looking at the floor: whenever fewer than two errands
/// wait, the next destination in a stride coprime with their number, so that a day walks all
/// of them. After closing time it sends her nowhere, as a player lets the phone ring out.
class ErrandQueue {
public:
    explicit ErrandQueue(petalia::InGame& game) : _game(game.day()) {}

    void feed() {
        const auto& errands = _game.checkObjects();
        if (_game.clearFlag() || _game.lumiPath().size() >= 2 || errands.empty()) return;
        _game.orderMoveLumi(errands[_next % errands.size()]);
        _next += 7;
        ++_given;
    }
    [[nodiscard]] int given() const { return _given; }

private:
    petalia::ShopDay& _game;
    std::size_t _next = 0;
    int _given = 0;
};

}  // namespace daybench
