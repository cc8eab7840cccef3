/*
 * Turns item levels into gold and effect values through per-level columns, and combines them with
 * plant prices into an upper bound on one day's gold and experience. An item id picks a column and
 * the item's level picks the entry; a missing item, level or column gives 0, so the sums need no
 * special cases. The day's experience is worked out before its gold, because the level bonus on
 * the gold depends on the level that experience can reach.
 */
#include "catalogue/Sales.h"

#include <algorithm>
#include <array>

#include "catalogue/Experience.h"
#include "catalogue/Items.h"
#include "catalogue/Plants.h"

namespace petalia::catalogue {
namespace {

using Column15 = std::array<int, 15>;

// A column whose value follows the level, for levels 1..15.
template <typename ValueAtLevel>
constexpr Column15 byLevel(ValueAtLevel valueAtLevel) {
    Column15 column{};
    for (int level = 1; level <= 15; ++level) column[static_cast<std::size_t>(level - 1)] = valueAtLevel(level);
    return column;
}

constexpr Column15 kLevelMinusOne = byLevel([](int level) { return level - 1; });
constexpr Column15 kGoodsGold = byLevel([](int level) { return 80 + 20 * level; });
constexpr Column15 kCounterGold{0, 10, 15, 15, 20, 20, 25, 25, 30, 30, 35, 35, 40, 40, 45};
constexpr Column15 kPhoneGold = byLevel([](int level) { return 10 * level; });
constexpr Column15 kBasketGold = byLevel([](int level) { return 17 + 3 * level; });
constexpr Column15 kWrapperGold = byLevel([](int level) { return 11 + 3 * level; });

constexpr Column15 kFloorEffect = byLevel([](int level) { return 4 * (level - 1); });
constexpr Column15 kWindowEffect = byLevel([](int level) { return 52 - 2 * level; });
constexpr Column15 kPesticideEffect = byLevel([](int level) { return 2 * level; });
constexpr Column15 kShopkeeperEffect{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9};
constexpr std::array<int, 3> kWordOfMouthWorkerEffect{20, 25, 30};

constexpr int kWindow = 6;
constexpr int kTonic = 14;
constexpr int kPesticide = 16;
constexpr int kShopkeeper = 28;

// Frames before the first customer of a day comes in.
constexpr int kFirstCustomerFrame = 60;
// The shortest quiet time of the phone before it rings.
constexpr int kShortestRingDelay = 600;
// The shortest request delay of a plant before the player's level takes its share off, and
// the shortest time between two pest outbreaks.
constexpr int kShortestRequestDelay = 600;
constexpr int kShortestPestDelay = 1050;

// An id beyond a short list reads as level 0, which columnValue turns into 0, so such an item
// counts as not owned.
int levelAt(std::span<const int> levels, int id) {
    return id >= 0 && id < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(id)] : 0;
}

int itemGold(std::span<const int> levels, int id) { return columnValue(itemGoldColumn(id), levelAt(levels, id)); }
int itemEffect(std::span<const int> levels, int id) {
    return columnValue(itemEffectColumn(id), levelAt(levels, id));
}

}  // namespace

std::span<const int> itemGoldColumn(int id) {
    switch (id) {
        case item::kCounter: return kCounterGold;
        case item::kPhone: return kPhoneGold;
        case item::kSeed:
        case item::kSundries: return kGoodsGold;
        case item::kBasket: return kBasketGold;
        case item::kWrapper: return kWrapperGold;
        default: return {};
    }
}

std::span<const int> itemEffectColumn(int id) {
    switch (id) {
        case item::kFloor: return kFloorEffect;
        case kWindow: return kWindowEffect;
        case kPesticide: return kPesticideEffect;
        case kShopkeeper: return kShopkeeperEffect;
        case item::kWordOfMouthWorker: return kWordOfMouthWorkerEffect;
        case item::kMat:
        case item::kTrash:
        case item::kCandle:
        case kTonic: return kLevelMinusOne;
        default:
            // The four tables share this column, so a table at level 1 adds nothing yet and one at
            // level 15 adds 14.
            if (id >= item::kFirstTable && id <= item::kLastTable) return kLevelMinusOne;
            return {};
    }
}

int columnValue(std::span<const int> column, int level) {
    if (level < 1 || level > static_cast<int>(column.size())) return 0;
    return column[static_cast<std::size_t>(level - 1)];
}

std::int64_t plantSalePrice(std::int64_t basePrice, int grade, int level) {
    // Rounded towards minus infinity, as the grade share is "rounded down" for any sign.
    const std::int64_t gradeShare = basePrice * (std::int64_t{grade} - 1);
    // Integer division rounds towards zero, so a negative share with a remainder needs one more
    // off. Base 205 at grade 2 gives 205 / 10 = 20; at grade 0 it gives -20 - 1 = -21.
    const std::int64_t share = gradeShare / 10 - ((gradeShare % 10 != 0 && gradeShare < 0) ? 1 : 0);
    return basePrice + share + (std::int64_t{level} - 1) * 4;
}

// Adding 9 before dividing by 10 rounds up for a rep of 0 or more: rep 1 gives 42 / 10 = 4, so 536
// frames.
int customerInterval(int rep) { return 540 - (rep * 33 + 9) / 10; }

int wordOfMouth(std::span<const int> levels) {
    // The candle and the worker count only when owned; their columns start above 0.
    return itemEffect(levels, item::kFloor) + itemEffect(levels, item::kMat) + itemEffect(levels, item::kCandle) +
           itemEffect(levels, item::kWordOfMouthWorker);
}

DayBound dayBound(std::span<const int> levels, std::span<const SellablePlant> plants, int level,
                  std::int64_t experience, int dayFrames) {
    // Kept at 1 or more because the next line divides by it.
    const int interval = std::max(1, customerInterval(wordOfMouth(levels)));
    // The added 1 is the customer who comes at the first frame itself. With word-of-mouth 0 this
    // is 3540 / 540 + 1 = 7 customers.
    const std::int64_t customers = (kDayFrames - kFirstCustomerFrame) / interval + 1;
    const std::int64_t phoneOrders = levelAt(levels, item::kPhone) > 0 ? dayFrames / kShortestRingDelay : 0;

    const std::int64_t wrapping = std::max(itemGold(levels, item::kBasket), itemGold(levels, item::kWrapper));
    std::int64_t dearestGoods = std::max(itemGold(levels, item::kSeed), itemGold(levels, item::kSundries));
    for (const SellablePlant& plant : plants) {
        // Full bloom doubles the plant's price. Wrapping is added per plant, before the
        // comparison, so a cheaper cut flower can still beat a dearer potted plant.
        dearestGoods = std::max(dearestGoods, 2 * plant.price + (plant.kind == 'A' ? wrapping : 0));
    }
    int tableRate = 0;
    for (int table = item::kFirstTable; table <= item::kLastTable; ++table) tableRate += itemEffect(levels, table);
    // The rate is a percentage summed over the tables and applied to a single sale, rounded down:
    // four tables at level 3 give 8, so 500 gold becomes 540.
    const auto withTables = [tableRate](std::int64_t gold) { return gold + gold * tableRate / 100; };
    const std::int64_t counterSale = withTables(dearestGoods + itemGold(levels, item::kCounter));
    const std::int64_t phoneSale = withTables(dearestGoods + itemGold(levels, item::kPhone));

    DayBound bound;
    const std::int64_t sales = customers + phoneOrders;
    // Plants beyond the number of floor places earn no care experience, though the price loop
    // above still considers them.
    const std::int64_t placedPlants = std::min<std::int64_t>(static_cast<std::int64_t>(plants.size()), kPlaceCount);
    const int requestDelay = std::max(1, kShortestRequestDelay - 2 * std::clamp(level, 1, kHighestPlayerLevel));
    // Each added 1 allows for an event at the very start. At level 1 with 3600 frames a plant gets
    // (3600 / 598 + 1) + (3600 / 1050 + 1) = 7 + 4 = 11.
    const std::int64_t carePerPlant = (dayFrames / requestDelay + 1) + (dayFrames / kShortestPestDelay + 1);
    bound.experience = 2 * sales + placedPlants * carePerPlant + itemEffect(levels, item::kTrash);

    // Taking the larger of the two keeps the current level when the table reads lower, as it does
    // past its end, where level 149 would otherwise drop to 99.
    const int levelAfter = std::min(kHighestPlayerLevel,
                                    std::max(level, levelOfExperience(experience + bound.experience)));
    const std::int64_t sold = customers * counterSale + phoneOrders * phoneSale;
    // The bonus is one percent per level on the whole day's sales, so 10000 gold at level 20
    // becomes 12000.
    bound.gold = sold + sold * levelAfter / 100;
    return bound;
}

}  // namespace petalia::catalogue
