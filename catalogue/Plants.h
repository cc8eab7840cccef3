#pragma once
// The 70 plants of the catalogue, the kinds they belong to, the management tabs and floor
// places of each kind, and the seven starter plants.

#include <optional>
#include <span>
#include <string_view>

namespace petalia::catalogue {

struct PlantEntry {
    const char* code;           ///< kind letter and 1-based number within the kind: "A1", "G10"
    const char* nameKorean;
    const char* nameEnglish;
    int price;                  ///< base sale price in gold
};

inline constexpr int kPlantCount = 70;
inline constexpr int kPlaceCount = 32;
inline constexpr int kHighestPlantLevel = 8;
inline constexpr int kNewPlantAttempts = 7;
inline constexpr int kHighestGrade = 5;
inline constexpr int kHighestBloom = 100;

/// The seven starter plants: code, grade, level, attempts left, bloom, place.
inline constexpr std::string_view kStarterPlants =
    "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@B1,1,1,7,0,10@C1,1,1,7,80,16@D1,1,1,7,0,22@D2,1,1,7,0,23";

/// The whole catalogue in its fixed order (kind by kind, A to H).
std::span<const PlantEntry> plantEntries();

/// The catalogue entry of a plant code; nullptr for a code the catalogue does not have.
const PlantEntry* plantEntry(std::string_view code);

/// How many catalogue entries a kind letter has (A 32 ... H 7); nullopt for an unknown letter.
std::optional<int> plantsOfKind(char kind);

/// The plant management tab (1..3) that lists plants of a kind; 0 for an unknown letter.
int tabOfKind(char kind);

/// Whether a plant of `kind` may stand on floor place `place` (1..32).
bool kindFitsPlace(char kind, int place);

}  // namespace petalia::catalogue
