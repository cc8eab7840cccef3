#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Items.h"
#include "game/manager/ItemData.h"
#include "game/util/SingleInstance.h"

namespace petalia {

/// The item catalogue and the player's level of every item (0 = not owned). One per process.
class ItemMgr : public SingleInstance<ItemMgr> {
public:
    static constexpr int FLOOR = 0;
    static constexpr int OTABLE = 1;
    static constexpr int STABLE = 2;
    static constexpr int PTABLE = 3;
    static constexpr int FTABLE = 4;
    static constexpr int COUNTER = 5;
    static constexpr int WINDOW = 6;
    static constexpr int MAT = 7;
    static constexpr int TRASH = 8;
    static constexpr int PHONE = 9;
    static constexpr int CANDLE = 10;
    static constexpr int SEED = 11;
    static constexpr int ETC = 12;
    static constexpr int WATERING = 13;
    static constexpr int TONIC = 14;
    static constexpr int SPRAYER = 15;
    static constexpr int PESTICIDE = 16;
    static constexpr int BUCKET1 = 17;
    static constexpr int BUCKET2 = 18;
    static constexpr int BUCKET3 = 19;
    static constexpr int BUCKET4 = 20;
    static constexpr int BUCKET5 = 21;
    static constexpr int BUCKET6 = 22;
    static constexpr int BUCKET7 = 23;
    static constexpr int BUCKET8 = 24;
    static constexpr int BUCKET9 = 25;
    static constexpr int BASKET = 26;
    static constexpr int WRAPPER = 27;
    static constexpr int LUMI = 28;
    static constexpr int ALBA1 = 29;
    static constexpr int ALBA2 = 30;
    static constexpr int ALBA3 = 31;
    static constexpr int MAX_ITEM = catalogue::kItemCount;

    /// The levels a new player starts with.
    static constexpr std::string_view START_ITEMS = catalogue::kStartingItems;

    /// Fills the catalogue; the player holds no levels until `setData`. Throws std::logic_error
    /// ("인스턴스 생성 오류") when an instance already exists.
    ItemMgr();

    /// Fills the catalogue (32 records in id order); calling it again changes nothing.
    void init();
    /// Drops the player's levels.
    void reset();
    /// Replaces the levels with those of an item string: the pieces between "," in order, every
    /// piece kept (more than 32 are kept too). A piece that is not a whole number reads as 0 and
    /// is written back as 0. The empty string gives START_ITEMS.
    void setData(std::string_view itemString);
    /// The levels as an item string, one piece per level held.
    [[nodiscard]] std::string getSaveData() const;
    /// The live list of levels; it may be shorter or longer than MAX_ITEM.
    [[nodiscard]] std::vector<int>& getAllItem() { return _levels; }
    /// The level of `id`; 0 for an id the list does not reach.
    [[nodiscard]] int getItem(int id) const;
    /// Sets the level of an item id (0 to MAX_ITEM - 1; others are ignored). A short list grows
    /// with items at level 0.
    void setItem(int id, int level);
    /// The catalogue record of `id`; an empty record (cate -1) for an id outside the catalogue.
    [[nodiscard]] const ItemData& getItemEff(int id) const;
    /// The highest level of `id` (the length of its price list).
    [[nodiscard]] int getMaxLv(int id) const;
    /// The frame index of the item's picture at its current level (picture number - 1). A level
    /// outside 1..max is taken as the nearest level there is.
    [[nodiscard]] int getCurrentFrm(int id) const;
    /// The item's frame in the upgrade shop's "shopItem" sequence at its current level (step 0)
    /// or the next level (step 1).
    [[nodiscard]] int getThumbFrm(int id, int step) const;
    /// The animation that shows the item held in a hand or ordered: "seed2", "b4", ...;
    /// "empty" for -1 and for items that are never held.
    [[nodiscard]] std::string getItemName(int id) const;

private:
    // The picture number at `level`, taken as the nearest level the item has.
    [[nodiscard]] int pictureAt(int id, long long level) const;

    std::vector<ItemData> _items;
    std::vector<int> _thumbStart;  // first "shopItem" frame of each item
    std::vector<int> _levels;
};

}  // namespace petalia
