// The catalogue the game and the server share: the edges of its tables and its draws.

#include "catalogue/Exchange.h"
#include "catalogue/Experience.h"
#include "catalogue/Items.h"
#include "catalogue/PlantShop.h"
#include "catalogue/Plants.h"
#include "catalogue/Sales.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace petalia::catalogue {
namespace {

// Holds the catalogue's lookups to fixed numbers at the first and last entries of their tables and
// just beyond them. Most lookups answer an argument outside the table with an empty result, which
// the tests read as false. The draws take their source of numbers as a parameter, so fixed picks
// replace chance. Since the expected numbers are written out here, a change to the catalogue's
// tables has to be made here as well.
TEST(CatalogueTest, LevelsFollowTheExperienceTable) {
  const std::pair<std::int64_t, int> cases[] = {{-5, 1},     {0, 1},      {5, 1},      {6, 2},     {21, 2},
                                                {22, 3},     {126637, 91}, {126638, 92}, {969197, 149},
                                                {969198, 99}, {5000000, 99}};
  for (const auto& [total, level] : cases) EXPECT_EQ(levelOfExperience(total), level) << total;
}

TEST(CatalogueTest, PricesAtTheEdgesOfTheirTables) {
  EXPECT_EQ(strengtheningPrice(1, 1), 440);
  EXPECT_EQ(strengtheningPrice(7, 5), 11175);
  // Each argument is pushed one past its end on its own: 7 and 5 are the last valid values.
  EXPECT_FALSE(strengtheningPrice(8, 1));
  EXPECT_FALSE(strengtheningPrice(1, 6));
  EXPECT_EQ(strengtheningRate(1), 80);
  EXPECT_EQ(strengtheningRate(7), 10);
  EXPECT_FALSE(strengtheningRate(8));

  EXPECT_EQ(highestItemLevel(0), 15);
  EXPECT_EQ(highestItemLevel(29), 6);
  EXPECT_EQ(highestItemLevel(31), 3);
  // An unknown item gives 0 here, not an empty result.
  EXPECT_EQ(highestItemLevel(32), 0);
  EXPECT_EQ(upgradePrice(9, 0), 5000);  // the phone is bought from level 0
  EXPECT_EQ(upgradePrice(31, 2), 100000);
  // Item 31 stops at level 3, so the step from 2 is the last one with a price.
  EXPECT_FALSE(upgradePrice(31, 3));
  EXPECT_FALSE(upgradePrice(0, -1));

  EXPECT_EQ(goldExchange(1)->gold, 10000);
  EXPECT_EQ(goldExchange(6)->rubies, 500);
  EXPECT_FALSE(goldExchange(7));
  EXPECT_EQ(adoptionPrice(3)->rubies, 30);
  EXPECT_FALSE(adoptionPrice(0));
}

TEST(CatalogueTest, KindsCountTheirPlantsAndBelongToOneTab) {
  const std::map<char, int> counts = {{'A', 32}, {'B', 6}, {'C', 6}, {'D', 7}, {'E', 1}, {'F', 1}, {'G', 10}, {'H', 7}};
  int total = 0;
  for (const auto& [kind, count] : counts) {
    EXPECT_EQ(plantsOfKind(kind), count) << kind;
    total += count;
  }
  // The counts add up to 70, so a plant added to a kind needs both its count and kPlantCount
  // changed.
  EXPECT_EQ(total, kPlantCount);
  EXPECT_FALSE(plantsOfKind('I'));
  EXPECT_EQ(tabOfKind('A'), 1);
  EXPECT_EQ(tabOfKind('F'), 2);
  EXPECT_EQ(tabOfKind('H'), 3);
  EXPECT_TRUE(kindFitsPlace('H', 32));
  EXPECT_FALSE(kindFitsPlace('G', 31));
}

std::vector<int> itemLevels(std::string_view text) {
  std::vector<int> levels;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    levels.push_back(std::stoi(std::string(text.substr(start, end - start))));
    start = end + 1;
  }
  return levels;
}

TEST(CatalogueTest, CustomersComeFasterWithWordOfMouth) {
  const std::pair<int, int> intervals[] = {{0, 540}, {10, 507}, {56, 355}, {114, 163}};
  for (const auto& [rep, frames] : intervals) EXPECT_EQ(customerInterval(rep), frames) << rep;
  EXPECT_EQ(wordOfMouth(itemLevels(kStartingItems)), 0);
  std::vector<int> highest;
  for (int id = 0; id < kItemCount; ++id) highest.push_back(highestItemLevel(id));
  EXPECT_EQ(wordOfMouth(highest), 114);
}

TEST(CatalogueTest, ADayIsBoundByWhatTheShopCanSell) {
  const std::vector<int> start = itemLevels(kStartingItems);
  // The rose of the sales example: 205 in full bloom with a basket at level 1 is 430.
  const SellablePlant rose{'A', plantSalePrice(205, 1, 1)};
  // Seven customers at word-of-mouth 0, no phone, 2 experience a sale; one plant cared for
  // once per 598 frames and one pest per 1050 in a day of 7200 frames: 13 + 7 requests.
  const DayBound oneRose = dayBound(start, std::span(&rose, 1), 1, 0, 7200);
  EXPECT_EQ(oneRose.experience, 7 * 2 + 20);
  EXPECT_EQ(oneRose.gold, 7 * 430 + 7 * 430 * 3 / 100);  // 34 experience reach level 3

  // A pot plant is dearer than the rose with its wrapping; a strengthened one dearer still.
  const SellablePlant pot{'D', plantSalePrice(280, 1, 1)};
  const SellablePlant strongPot{'D', plantSalePrice(280, 5, 8)};
  EXPECT_EQ(strongPot.price, 280 + 112 + 28);
  const SellablePlant plants[] = {rose, pot, strongPot};
  EXPECT_EQ(dayBound(start, plants, 1, 0, 7200).gold, 7 * 840 + 7 * 840 * 4 / 100);  // 74 experience: level 4

  // The phone adds an order per 600 frames at its own price; the tables raise every sale.
  std::vector<int> withPhone = start;
  withPhone[item::kPhone] = 1;
  for (int table = item::kFirstTable; table <= item::kLastTable; ++table) withPhone[table] = 15;
  const std::int64_t sold = 7 * (840 + 840 * 56 / 100) + 12 * ((840 + 10) + (840 + 10) * 56 / 100);
  const DayBound phoned = dayBound(withPhone, plants, 1, 0, 7200);
  EXPECT_EQ(phoned.gold, sold + sold * levelOfExperience(phoned.experience) / 100);
}

TEST(CatalogueTest, DrawsStayWithinTheirWayAndKind) {
  // Every number a draw may take, low and high.
  for (const int pick : {1, 100}) {
    // Caps the pick at the largest number allowed: 100 with a most of 5 gives 5, so the two picks
    // reach both ends of a draw.
    const WholeNumber always = [pick](int most) { return pick > most ? most : pick; };
    for (int tab = 1; tab <= 3; ++tab) {
      const auto normal = drawAdoption(tab, false, always);
      const auto premium = drawAdoption(tab, true, always);
      ASSERT_TRUE(normal && premium);
      EXPECT_EQ(tabOfKind(normal->code[0]), tab);
      EXPECT_GE(normal->grade, 1);
      EXPECT_LE(normal->grade, 4);
      EXPECT_GE(premium->grade, 3);
      EXPECT_LE(premium->grade, 5);
    }
  }
  EXPECT_FALSE(drawAdoption(4, false, [](int) { return 1; }));
  // The rate at 1 is 80 and the draw must be below it: 79 succeeds, 80 fails. With the flag true,
  // even 100 succeeds at a rate of 10.
  EXPECT_TRUE(drawStrengthening(1, false, [](int) { return 79; }));
  EXPECT_FALSE(drawStrengthening(1, false, [](int) { return 80; }));
  EXPECT_TRUE(drawStrengthening(7, true, [](int) { return 100; }));
  EXPECT_FALSE(drawStrengthening(8, false, [](int) { return 1; }));
}

// The draws scripted number by number: what each number is drawn from, and where the kind's
// and the grade's odds change.
TEST(CatalogueTest, AdoptionDrawsFollowTheirThresholds) {
  struct Case {
    int tab;
    bool premium;
    std::vector<int> numbers;  ///< the whole numbers drawn, in order
    std::vector<int> from;     ///< the most each of them was drawn from
    const char* code;
    int grade;
  };
  const Case cases[] = {
      // Cut flowers: a number from 32, then from it, then from that again; then the grade.
      {1, false, {32, 32, 32, 50}, {32, 32, 32, 100}, "A32", 1},
      {1, false, {20, 9, 4, 51}, {32, 20, 9, 100}, "A4", 2},
      {1, true, {1, 1, 1, 45}, {32, 1, 1, 100}, "A1", 3},
      // Pots: the kind from 100, a number from the kind's entries and from that, the grade.
      {2, false, {30, 6, 6, 85}, {100, 6, 6, 100}, "B6", 2},
      {2, false, {31, 6, 2, 86}, {100, 6, 6, 100}, "C2", 3},
      {2, false, {60, 1, 1, 95}, {100, 6, 1, 100}, "C1", 3},
      {2, false, {61, 7, 7, 96}, {100, 7, 7, 100}, "D7", 4},
      {2, true, {90, 3, 3, 46}, {100, 7, 3, 100}, "D3", 4},
      {2, true, {91, 1, 1, 90}, {100, 1, 1, 100}, "E1", 4},
      {2, true, {95, 1, 1, 91}, {100, 1, 1, 100}, "E1", 5},
      {2, false, {96, 1, 1, 100}, {100, 1, 1, 100}, "F1", 4},
      // Foliage and wreaths.
      {3, false, {60, 10, 10, 1}, {100, 10, 10, 100}, "G10", 1},
      {3, true, {61, 7, 5, 100}, {100, 7, 7, 100}, "H5", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<int> asked;
    std::size_t next = 0;
    const WholeNumber scripted = [&](int most) {
      asked.push_back(most);
      return next < c.numbers.size() ? c.numbers[next++] : 1;
    };
    const auto drawn = drawAdoption(c.tab, c.premium, scripted);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->code, c.code);
    EXPECT_EQ(drawn->grade, c.grade);
    EXPECT_EQ(asked, c.from);
  }
}

TEST(CatalogueTest, AStrengtheningRollSucceedsBelowItsLevelsRate) {
  struct Case {
    int level;
    int roll;
    bool tonic;
    bool success;
  };
  const Case cases[] = {
      {1, 79, false, true}, {1, 80, false, false}, {2, 49, false, true}, {2, 50, false, false},
      {7, 9, false, true},  {7, 10, false, false}, {7, 100, true, true},  {3, 100, true, true},
      {8, 1, false, false},
  };
  for (const Case& c : cases) {
    int asked = 0;
    EXPECT_EQ(drawStrengthening(c.level, c.tonic, [&](int most) { asked = most; return c.roll; }), c.success)
        << "level " << c.level << " roll " << c.roll;
    EXPECT_EQ(asked, 100);
  }
}

}  // namespace
}  // namespace petalia::catalogue
