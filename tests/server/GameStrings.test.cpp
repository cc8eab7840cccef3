/*
 * Exercises the string checks for customer numbers, device ids, nicknames, item levels and plant
 * lists, then the plant matching that works on parsed lists. Tables of accepted and refused inputs
 * drive most of the checks. The matching tests parse a stored and a sent list, match them, and
 * turn the result back into text with writePlantString, so that one string comparison covers order
 * and every field. The tests share no state and can run in any order.
 */
#include "server/GameStrings.h"
#include "server/PlantChanges.h"

#include <gtest/gtest.h>

namespace petalia::server {
namespace {

TEST(GameStringsTest, AcceptsOnlyPlainCustomerNumbersAndDeviceIds) {
  // The customer numbers accepted here are device ids as well, but not the reverse: a leading zero
  // or letters rule out only the customer number.
  const struct {
    const char* text;
    bool customer;
    bool device;
  } cases[] = {
      {"1234567890", true, true},
      {"123456789012345678", true, true},
      {"1234567890123456789", false, true},  // does not fit a 64-bit integer
      {"123456789", false, true},            // too short to be one we issue
      {"0123456789", false, true},
      {"../1234567", false, false},
      {"12345 67890", false, false},
      {"12345678９0", false, false},  // a full-width digit
      {"none4821733", false, true},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isCustomerNumber(c.text), c.customer) << c.text;
    EXPECT_EQ(isDeviceId(c.text), c.device) << c.text;
  }
  // Letters are allowed in a device id, so it is the length of 129 that gets this one refused.
  EXPECT_FALSE(isDeviceId(std::string(129, 'a')));
}

TEST(GameStringsTest, PutsProfilePicturesInTheFolderOfThe7thTo9thCharacters) {
  // Characters 7 to 9 are "012", read as a number, so the folder is "12" without the leading zero.
  // An id that is too short, or has letters in those places, falls back to folder "0" instead of
  // failing.
  EXPECT_EQ(pictureBucket("1234560129"), "12");
  EXPECT_EQ(pictureBucket("1234560019"), "1");
  EXPECT_EQ(pictureBucket("1234560009"), "0");
  EXPECT_EQ(pictureBucket("123456"), "0");
  EXPECT_EQ(pictureBucket("123456ab9"), "0");
}

TEST(GameStringsTest, NicknamesAreOneToEightHangulLatinOrDigitCharacters) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"루미", true},
      {"Lumi2024", true},
      {"ㄱㅏ꽃집abc1", true},   // compatibility letters count as one character each
      {"꽃집아가씨루미123", false},  // nine characters
      {"", false},
      {"Lu mi", false},
      {"Robert'); DROP TABLE players;--", false},
      {"😀", false},
      {"\xed\xa0\x80", false},  // an encoded surrogate
      {"\xc1\x81", false},      // an overlong "A"
      {"\xea\xb0", false},      // a cut sequence
  };
  // Length is counted in characters, not bytes: a Hangul letter takes three bytes in UTF-8, yet
  // two compatibility letters, two syllables and "abc1" make exactly eight and pass.
  for (const auto& c : cases) EXPECT_EQ(isNickname(c.text), c.valid) << c.text;
}

TEST(GameStringsTest, ItemStringsHave32LevelsWithinEachItemsHighest) {
  const std::string start = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
  ASSERT_TRUE(parseItemString(start));
  EXPECT_EQ(parseItemString(start)->size(), 32U);
  // Each item at its highest: 15 for the first 29, then 6, 6 and 3. The refused strings below go
  // one over in the first, 30th and 32nd place.
  EXPECT_TRUE(parseItemString("15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,6,6,3"));
  for (const char* bad : {"",
                          "1,1,1",
                          "16,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0",
                          "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,7,0,0",
                          "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,4",
                          "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0,",
                          "-1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0",
                          "x,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0"}) {
    EXPECT_FALSE(parseItemString(bad)) << bad;
  }
}

TEST(GameStringsTest, PlantStringsRoundTripAndRefuseWhatNoPlantCanBe) {
  // An entry holds code, grade, level, attempts, bloom and place, in that order, and entries are
  // joined by "@".
  const std::string starter =
      "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@B1,1,1,7,0,10@C1,1,1,7,80,16@D1,1,1,7,0,22@D2,1,1,7,0,23";
  const auto plants = parsePlantString(starter);
  ASSERT_TRUE(plants);
  EXPECT_EQ(plants->size(), 7U);
  EXPECT_EQ(writePlantString(*plants), starter);
  EXPECT_EQ(parsePlantString("")->size(), 0U);
  // These sit on the limits: H7 has grade 5, bloom 100 and level 8 with 0 attempts, which adds up
  // to the 8 allowed.
  EXPECT_TRUE(parsePlantString("H7,5,8,0,100,32@G10,3,4,4,0,30@A32,2,1,7,0,0"));
  // Each refusal names the entry, the field and the rule it breaks.
  for (const auto& [bad, fault] : std::vector<std::pair<const char*, const char*>>{
           {"A33,1,1,7,0,1", "entry 1 \"A33,1,1,7,0,1\": code \"A33\" is not a plant of the catalogue"},
           {"Z1,1,1,7,0,0", "code \"Z1\" is not a plant"},
           {"A01,1,1,7,0,0", "code \"A01\" is not a plant"},
           {"A1,6,1,7,0,0", "grade 6: a grade is 1 to 5"},
           {"A1,1,2,7,0,0", "level 2 and attempts 7: the level is at least 1 and level + attempts at most 8"},
           {"A1,1,0,7,0,0", "level 0 and attempts 7"},
           {"A1,1,1,7,101,0", "bloom 101: bloom is 0 to 100"},
           {"A1,1,1,7,0,10", "place 10 does not take a plant of kind A"},
           {"G1,1,1,7,0,31", "place 31 does not take a plant of kind G"},
           {"A1,1,1,7,0,1@A2,1,1,7,0,1", "entry 2 \"A2,1,1,7,0,1\": place 1 is taken by an earlier entry"},
           {"A1,1,1,7,0", "5 fields, not 6"},
           {"A1,1,1,7,0,1@", "entry 2 \"\": 1 fields, not 6"},
           {"A1,1,1,7,-1,1", "bloom \"-1\" is not a whole number"}}) {
    std::string why;
    EXPECT_FALSE(parsePlantString(bad, &why)) << bad;
    // Searching for a part of the message lets most cases give only the rule that was broken,
    // while a few also pin the entry number and its quoted text.
    EXPECT_NE(why.find(fault), std::string::npos) << bad << " gave: " << why;
  }
  std::string why;
  EXPECT_FALSE(parseItemString("1,1,1", &why));
  EXPECT_EQ(why, "3 levels, not 32");
}

TEST(PlantChangesTest, KeepsOnlyPaidPlantsAtTheirStoredStrength) {
  const auto stored = *parsePlantString("A1,1,1,7,0,1@A1,1,3,4,0,2@B1,2,1,7,0,10");
  // Reordered, moved and watered, one thrown away, one strengthened without paying, one
  // never adopted.
  const auto sent = *parsePlantString("B1,2,1,7,50,11@A1,1,8,0,0,1@A5,4,1,7,0,0");
  // Order, bloom and place come from the sent list, level and attempts from the stored one: A1
  // sent at level 8 with 0 attempts returns to 1 and 7. A5 has no stored counterpart and is
  // dropped.
  EXPECT_EQ(writePlantString(keepPaidPlants(sent, stored)), "B1,2,1,7,50,11@A1,1,1,7,0,1");
  // Two plants of the same code and grade: each must pair with the stored one of its own level,
  // even though the first has moved from place 2 to 3.
  const auto same = *parsePlantString("A1,1,3,4,0,3@A1,1,1,7,0,1");
  EXPECT_EQ(writePlantString(keepPaidPlants(same, stored)), "A1,1,3,4,0,3@A1,1,1,7,0,1");
}

TEST(PlantChangesTest, SaysWhereEachSentPlantLandsInTheKeptList) {
  const auto stored = *parsePlantString("A1,1,1,7,0,1@C2,3,7,1,0,10");
  const auto sent = *parsePlantString("A5,4,1,7,0,0@C2,3,7,1,0,11@A1,1,2,6,0,1");
  const PaidPlants paid = matchPaidPlants(sent, stored);
  EXPECT_EQ(writePlantString(paid.kept), "C2,3,7,1,0,11@A1,1,1,7,0,1");
  // One entry for each sent plant, dropped ones included. Dropping A5 shifts the others down, so
  // sent 1 lands at 0 and sent 2 at 1; an empty entry is distinct from index 0.
  ASSERT_EQ(paid.keptIndexOfSent.size(), 3U);
  EXPECT_FALSE(paid.keptIndexOfSent[0]);  // never adopted
  EXPECT_EQ(paid.keptIndexOfSent[1], 0U);
  EXPECT_EQ(paid.keptIndexOfSent[2], 1U);  // kept at its stored strength
}

}  // namespace
}  // namespace petalia::server
