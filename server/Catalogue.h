#pragma once
// The few catalogue values the server needs to charge and to check what the game sends.
// They copy the game's own catalogue: the item table's highest levels, the plant kinds and
// their counts, the adoption prices of the plant management tabs, the strengthening prices
// and the six fixed ruby-to-gold exchange rates of the charge popup.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace petalia::server::catalogue {

inline constexpr int kItemCount = 32;
inline constexpr int kPlaceCount = 32;
inline constexpr int kHighestPlayerLevel = 150;
inline constexpr int kHighestPlantLevel = 8;
inline constexpr int kNewPlantAttempts = 7;
inline constexpr int kHighestGrade = 5;
inline constexpr int kHighestBloom = 100;

/// Highest level of item `id` (0..31): the length of its price list.
int highestItemLevel(int id);

/// The item levels a new shop starts with, in item-id order.
inline constexpr std::string_view kStartingItems =
    "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
/// The seven starter plants: code, grade, level, attempts left, bloom, place.
inline constexpr std::string_view kStarterPlants =
    "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@B1,1,1,7,0,10@C1,1,1,7,80,16@D1,1,1,7,0,22@D2,1,1,7,0,23";

/// How many catalogue entries a plant kind letter has (A 32 ... H 7); nullopt for an unknown letter.
std::optional<int> plantsOfKind(char kind);

/// The plant management tab (1..3) that lists plants of a kind; 0 for an unknown letter.
int tabOfKind(char kind);

/// Whether a plant of `kind` may stand on floor place `place` (1..32).
bool kindFitsPlace(char kind, int place);

struct AdoptionPrice {
  std::int64_t gold;
  std::int64_t rubies;
};
/// The adoption price of a tab (1..3); nullopt for any other tab.
std::optional<AdoptionPrice> adoptionPrice(int tab);

/// Grades the adoption draw can give: the normal way 1..4, the premium way 3..5.
bool gradePossible(bool premium, int grade);

/// Gold price of one strengthening attempt of a plant at `level` (1..7) and `grade` (1..5):
/// base price + base price x grade / 10. nullopt at level 8 or outside the ranges.
std::optional<std::int64_t> strengtheningPrice(int level, int grade);

/// Rubies the tonic adds to a strengthening attempt for a sure success.
inline constexpr std::int64_t kTonicRubies = 5;

struct Exchange {
  std::int64_t rubies;
  std::int64_t gold;
};
/// The ruby-to-gold exchange of row `box` (1..6); nullopt for any other row.
std::optional<Exchange> goldExchange(int box);

}  // namespace petalia::server::catalogue
