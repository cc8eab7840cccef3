#pragma once
// What a shop earns: the items' gold and effect columns, a plant's sale price and the bound on
// what one business day can bring. The game prices every sale by these; the server bounds the
// day a save reports by them.

#include <cstdint>
#include <span>
#include <string_view>

namespace petalia::catalogue {

/// Item ids the pricing reads (the item string's positions).
namespace item {
inline constexpr int kFloor = 0;
inline constexpr int kFirstTable = 1;  ///< the four tables are 1..4
inline constexpr int kLastTable = 4;
inline constexpr int kCounter = 5;
inline constexpr int kMat = 7;
inline constexpr int kTrash = 8;
inline constexpr int kPhone = 9;
inline constexpr int kCandle = 10;
inline constexpr int kSeed = 11;
inline constexpr int kSundries = 12;
inline constexpr int kBasket = 26;
inline constexpr int kWrapper = 27;
inline constexpr int kWordOfMouthWorker = 31;
}  // namespace item

/// The `gold` column of item `id` (entry L - 1 applies at level L); empty when it has none.
std::span<const int> itemGoldColumn(int id);
/// The `etc` column of item `id` (entry L - 1 applies at level L); empty when it has none.
std::span<const int> itemEffectColumn(int id);

/// A column's value at `level` (from 1); 0 at level 0, past the column or for an empty one.
int columnValue(std::span<const int> column, int level);

/// A plant's sale price: base + 10 % of the base per grade above 1 (rounded down) + 4 per
/// level above 1.
std::int64_t plantSalePrice(std::int64_t basePrice, int grade, int level);

/// Frames of a business day's clock (two minutes at 30 frames a second).
inline constexpr int kDayFrames = 3600;
/// Frames between two customers at word-of-mouth `rep`: 540 - ceil(rep x 3.3).
int customerInterval(int rep);
/// The shop's word-of-mouth from its item levels (floor, mat, candle, word-of-mouth worker).
int wordOfMouth(std::span<const int> itemLevels);

/// One owned plant as the bound needs it.
struct SellablePlant {
    char kind = '\0';
    std::int64_t price = 0;  ///< plantSalePrice of the plant
};

/// The most one business day of a shop can bring, by the rules the game prices by.
struct DayBound {
    std::int64_t gold = 0;        ///< sales and the end-of-day level bonus
    std::int64_t experience = 0;  ///< sales, care of the plants and the end-of-day bonus
};

/// What a day can bring at most with these item levels (in id order), owned plants and the
/// player's level and experience before the day:
///  - customers: one sale each, as many as the clock lets in at the shop's word-of-mouth;
///  - phone orders (with a phone): one per 600 frames of `dayFrames`, the shortest quiet time
///    before a ring;
///  - each sale at the dearest price the shop allows: the dearest plant in full bloom with the
///    dearer wrapping for a cut flower, or goods, plus the counter's or the phone's gold, with
///    the four tables' bonus;
///  - experience: 2 a sale, and for every owned plant one cared-for request per shortest
///    request delay (600 - 2 x level frames) and one pest per 1050 frames, the trash can's bonus;
///  - the level bonus at the level the day's experience can reach.
/// `dayFrames` is how long a day may last with its closing (the clock's frames and the time
/// the last customers and the phone keep it open).
DayBound dayBound(std::span<const int> itemLevels, std::span<const SellablePlant> plants, int level,
                  std::int64_t experience, int dayFrames);

}  // namespace petalia::catalogue
