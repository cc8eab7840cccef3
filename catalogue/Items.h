#pragma once
// The upgrade price lists of the 32 items. Entry L of an item's list is the gold price of
// going from level L to L + 1, so the list's length is the item's highest level.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace petalia::catalogue {

inline constexpr int kItemCount = 32;

/// The item levels a new shop starts with, in item-id order.
inline constexpr std::string_view kStartingItems =
    "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";

/// The price list of item `id` (0..31); empty for any other id.
std::span<const int> itemPrices(int id);

/// Highest level of item `id`: the length of its price list; 0 for an unknown id.
int highestItemLevel(int id);

/// Gold price of raising item `id` from `level` to `level + 1`; nullopt at the highest level
/// or outside the catalogue.
std::optional<std::int64_t> upgradePrice(int id, int level);

}  // namespace petalia::catalogue
