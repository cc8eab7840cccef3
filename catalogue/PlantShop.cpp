#include "catalogue/PlantShop.h"

#include "catalogue/Plants.h"

#include <array>

namespace petalia::catalogue {
namespace {

constexpr std::array<AdoptionPrice, 3> kAdoptionPrices{{{5000, 20}, {7500, 25}, {10000, 30}}};
constexpr std::array<int, 7> kStrengtheningRates{80, 50, 40, 30, 20, 15, 10};
constexpr std::array<std::int64_t, 7> kStrengtheningBasePrices{400, 1000, 2000, 3400, 5200, 7400, 7450};

char drawKind(int tab, const WholeNumber& wholeNumber) {
    if (tab == 1) return 'A';
    const int x = wholeNumber(100);
    if (tab == 2) return x <= 30 ? 'B' : x <= 60 ? 'C' : x <= 90 ? 'D' : x <= 95 ? 'E' : 'F';
    return x <= 60 ? 'G' : 'H';
}

int drawGrade(bool premium, const WholeNumber& wholeNumber) {
    const int x = wholeNumber(100);
    if (premium) return x <= 45 ? 3 : x <= 90 ? 4 : 5;
    return x <= 50 ? 1 : x <= 85 ? 2 : x <= 95 ? 3 : 4;
}

}  // namespace

std::optional<AdoptionPrice> adoptionPrice(int tab) {
    if (tab < 1 || tab > 3) return std::nullopt;
    return kAdoptionPrices[static_cast<std::size_t>(tab - 1)];
}

std::optional<AdoptedPlant> drawAdoption(int tab, bool premium, const WholeNumber& wholeNumber) {
    if (tab < 1 || tab > 3) return std::nullopt;
    const char kind = drawKind(tab, wholeNumber);
    // Drawing again below the first draw makes the low numbers, the cheaper plants, likelier.
    int number = wholeNumber(*plantsOfKind(kind));
    number = wholeNumber(number);
    if (tab == 1) number = wholeNumber(number);
    return AdoptedPlant{std::string(1, kind) + std::to_string(number), drawGrade(premium, wholeNumber)};
}

std::optional<int> strengtheningRate(int level) {
    if (level < 1 || level >= kHighestPlantLevel) return std::nullopt;
    return kStrengtheningRates[static_cast<std::size_t>(level - 1)];
}

std::optional<std::int64_t> strengtheningPrice(int level, int grade) {
    if (level < 1 || level >= kHighestPlantLevel || grade < 1 || grade > kHighestGrade) return std::nullopt;
    const std::int64_t base = kStrengtheningBasePrices[static_cast<std::size_t>(level - 1)];
    return base + base * grade / 10;
}

bool drawStrengthening(int level, bool tonic, const WholeNumber& wholeNumber) {
    const int roll = wholeNumber(100);
    const auto rate = strengtheningRate(level);
    return tonic || (rate && roll < *rate);
}

}  // namespace petalia::catalogue
