#include "catalogue/Items.h"

#include <array>

namespace petalia::catalogue {
namespace {

using Prices15 = std::array<int, 15>;

constexpr Prices15 kFloor{0, 7500, 12000, 18000, 25000, 35000, 50000, 75000, 100000, 150000, 200000, 300000,
                          400000, 500000, 600000};
constexpr Prices15 kTable{0, 2000, 4000, 7500, 10000, 15000, 30000, 50000, 75000, 100000, 120000, 140000,
                          160000, 180000, 220000};
constexpr Prices15 kCounter{0, 500, 3000, 5000, 7500, 11500, 14500, 18500, 22500, 32000, 55000, 78000, 100000,
                            135000, 165000};
constexpr Prices15 kWindow{0, 300, 1000, 3000, 7500, 12000, 18000, 24000, 35000, 50000, 75000, 99000, 115000,
                           137000, 165000};
constexpr Prices15 kMat{0, 500, 1000, 2500, 5000, 7500, 10000, 15000, 25000, 30000, 50000, 70000, 90000, 120000,
                        140000};
constexpr Prices15 kTrash{0, 150, 1500, 5000, 7500, 10000, 15000, 25000, 30000, 50000, 70000, 90000, 120000,
                          130000, 150000};
constexpr Prices15 kPhone{5000, 7500, 10000, 15000, 25000, 30000, 50000, 70000, 90000, 120000, 140000, 170000,
                          200000, 220000, 240000};
constexpr Prices15 kCandle{0, 350, 1050, 2500, 7500, 12000, 18000, 25000, 39000, 52000, 71000, 95000, 120000,
                           130000, 145000};
constexpr Prices15 kSeed{0, 450, 2200, 5000, 7500, 10000, 15000, 20000, 25000, 30000, 35000, 50000, 75000, 90000,
                         120000};
constexpr Prices15 kSundries{150, 450, 2200, 5000, 7500, 10000, 15000, 20000, 25000, 30000, 35000, 50000, 75000,
                             90000, 120000};
constexpr Prices15 kTool{0, 200, 1500, 3500, 5000, 7500, 10000, 15000, 25000, 30000, 35000, 40000, 45000, 50000,
                         55000};
constexpr Prices15 kTonic{0, 1500, 3500, 5000, 7500, 10000, 15000, 25000, 30000, 35000, 40000, 45000, 50000,
                          55000, 70000};
constexpr Prices15 kBasket{100, 500, 2500, 5000, 7500, 10000, 15000, 25000, 30000, 50000, 70000, 90000, 120000,
                           140000, 170000};
constexpr Prices15 kWrapper{100, 500, 1800, 3500, 7500, 10000, 15000, 25000, 30000, 50000, 60000, 70000, 80000,
                            90000, 100000};
constexpr Prices15 kShopkeeper{0, 500, 1000, 2000, 5000, 12000, 25000, 40000, 60000, 80000, 120000, 160000,
                               200000, 240000, 280000};
constexpr std::array<int, 6> kWorker{30000, 20000, 25000, 100000, 50000, 75000};
constexpr std::array<int, 3> kCaller{35000, 50000, 100000};

// In item-id order.
constexpr std::span<const int> kPrices[] = {
    kFloor,                                          // 0 floor
    kTable,      kTable, kTable, kTable,             // 1..4 tables
    kCounter,    kWindow, kMat,  kTrash,             // 5..8
    kPhone,      kCandle, kSeed, kSundries,          // 9..12
    kTool,       kTonic,  kTool, kTool,              // 13..16 watering can, tonic, sprayer, pesticide
    kTool,       kTool,   kTool, kTool, kTool,       // 17..21 buckets
    kTool,       kTool,   kTool, kTool,              // 22..25 buckets
    kBasket,     kWrapper,                           // 26, 27
    kShopkeeper, kWorker, kWorker, kCaller,          // 28..31
};
static_assert(std::size(kPrices) == kItemCount);

}  // namespace

std::span<const int> itemPrices(int id) {
    if (id < 0 || id >= kItemCount) return {};
    return kPrices[static_cast<std::size_t>(id)];
}

int highestItemLevel(int id) { return static_cast<int>(itemPrices(id).size()); }

std::optional<std::int64_t> upgradePrice(int id, int level) {
    const std::span<const int> prices = itemPrices(id);
    if (level < 0 || level >= static_cast<int>(prices.size())) return std::nullopt;
    return prices[static_cast<std::size_t>(level)];
}

}  // namespace petalia::catalogue
