/*
 * Answers questions about items, plants and prices from constant tables and switches, without any
 * state. An id, kind, tab or row outside the known range gives 0, false or nullopt, and table
 * indexes are checked before use. The place check builds on the mapping from kind to tab.
 */
#include "server/Catalogue.h"

namespace petalia::server::catalogue {

int highestItemLevel(int id) {
  if (id < 0 || id >= kItemCount) return 0;
  if (id == 29 || id == 30) return 6;  // the spraying and the watering part-time worker
  if (id == 31) return 3;              // the part-time worker who calls in customers
  return 15;
}

std::optional<int> plantsOfKind(char kind) {
  switch (kind) {
    case 'A': return 32;
    case 'B': return 6;
    case 'C': return 6;
    case 'D': return 7;
    case 'E': return 1;
    case 'F': return 1;
    case 'G': return 10;
    case 'H': return 7;
    default: return std::nullopt;
  }
}

int tabOfKind(char kind) {
  switch (kind) {
    case 'A': return 1;
    case 'B': case 'C': case 'D': case 'E': case 'F': return 2;
    case 'G': case 'H': return 3;
    default: return 0;
  }
}

bool kindFitsPlace(char kind, int place) {
  switch (tabOfKind(kind)) {
    case 1: return place >= 1 && place <= 9;
    case 2: return place >= 10 && place <= 27;
    // The tab alone does not settle the place here: G and H share tab 3, yet a G at place 31 is
    // refused.
    case 3: return kind == 'G' ? (place >= 28 && place <= 30) : (place == 31 || place == 32);
    default: return false;
  }
}

std::optional<AdoptionPrice> adoptionPrice(int tab) {
  static constexpr std::array<AdoptionPrice, 3> prices{{{5000, 20}, {7500, 25}, {10000, 30}}};
  if (tab < 1 || tab > 3) return std::nullopt;
  return prices[static_cast<std::size_t>(tab - 1)];
}

bool gradePossible(bool premium, int grade) {
  return premium ? (grade >= 3 && grade <= 5) : (grade >= 1 && grade <= 4);
}

std::optional<std::int64_t> strengtheningPrice(int level, int grade) {
  static constexpr std::array<std::int64_t, 7> basePrices{400, 1000, 2000, 3400, 5200, 7400, 7450};
  // The upper level bound is exclusive, which also keeps level - 1 within the seven prices.
  if (level < 1 || level >= kHighestPlantLevel || grade < 1 || grade > kHighestGrade) return std::nullopt;
  const std::int64_t base = basePrices[static_cast<std::size_t>(level - 1)];
  // Every base price is a multiple of 10, so the division is exact: level 7, grade 3 gives 7450 +
  // 22350 / 10 = 9685.
  return base + base * grade / 10;
}

std::optional<Exchange> goldExchange(int box) {
  static constexpr std::array<Exchange, 6> rates{
      {{10, 10000}, {30, 31500}, {50, 55000}, {100, 115000}, {300, 360000}, {500, 650000}}};
  if (box < 1 || box > 6) return std::nullopt;
  return rates[static_cast<std::size_t>(box - 1)];
}

}  // namespace petalia::server::catalogue
