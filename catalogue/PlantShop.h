#pragma once
// Adoption and strengthening of plants: their prices and their odds. The draws take a source
// of whole numbers so that the caller chooses the randomness (and tests can script it).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace petalia::catalogue {

/// A uniformly drawn whole number from 1 to `most` (most >= 1).
using WholeNumber = std::function<int(int most)>;

struct AdoptionPrice {
    std::int64_t gold;    ///< the normal way
    std::int64_t rubies;  ///< the premium way
};
/// The adoption price of a management tab (1..3); nullopt for any other tab.
std::optional<AdoptionPrice> adoptionPrice(int tab);

struct AdoptedPlant {
    std::string code;
    int grade = 0;
};
/// Draws the plant an adoption in `tab` (1..3) gives: the kind by the tab's odds, a number
/// within the kind that favours the cheaper plants, and a grade (normal way 1..4, premium
/// way 3..5). nullopt for an unknown tab.
std::optional<AdoptedPlant> drawAdoption(int tab, bool premium, const WholeNumber& wholeNumber);

/// The success rate of a strengthening attempt at `level` (1..7): a roll of 1..100 below it
/// succeeds. nullopt at level 8 or outside the range.
std::optional<int> strengtheningRate(int level);

/// Gold price of one strengthening attempt of a plant at `level` (1..7) and `grade` (1..5):
/// base price + base price x grade / 10. nullopt at level 8 or outside the ranges.
std::optional<std::int64_t> strengtheningPrice(int level, int grade);

/// Rubies the tonic adds to a strengthening attempt for a sure success.
inline constexpr std::int64_t kTonicRubies = 5;

/// Rolls one attempt at `level` (1..7): true on success; the tonic always succeeds but the
/// roll is still drawn, so a tonic does not change which numbers later draws give.
bool drawStrengthening(int level, bool tonic, const WholeNumber& wholeNumber);

}  // namespace petalia::catalogue
