// Attacks on the game server that once worked: each talks to the server as a cheating or a
// foreign client would, and checks that the server holds.

#include "GameSettings.h"
#include "ServerHarness.h"

#include "catalogue/Items.h"
#include "server/Store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace petalia::server::testing {
namespace {

// One level per item id, in id order. The item test walks this list beside the saved one to price
// the difference.
const std::string kStartItems = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
// Plants are separated by '@' and their fields by commas. The tests below use the first field as
// the code and the second as the grade; the third rises with a successful strengthening and the
// fourth falls with each attempt.
const std::string kStarterPlants =
    "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@B1,1,1,7,0,10@C1,1,1,7,80,16@D1,1,1,7,0,22@D2,1,1,7,0,23";

// Runs each test once per database, against a server of its own in a fresh directory. `server_` is
// declared after `dir_`, so the server is destroyed before the directory it works in.
class AttackTest : public ::testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    database_ = databaseAddress(GetParam(), dir_.path());
    // Skipping in SetUp keeps the test body from running, so `server_` is not used while it is
    // still null.
    if (database_.empty()) GTEST_SKIP() << "PETALIA_TEST_PG_URL is not set: no PostgreSQL to test against";
    server_ = std::make_unique<RunningServer>(database_, dir_.path(), gameSettings(kWednesdayMidnight, {}));
  }

  static std::string code(const Json& answer) { return answer["info"]["errcode"].get<std::string>(); }

  TempDir dir_;
  std::string database_;
  std::unique_ptr<RunningServer> server_;
};

TEST_P(AttackTest, AReaderOfTheRankingCannotActAsThePlayerItLists) {
  GameClient victim(*server_);
  victim.startNew("victim-device");
  // The day's gold of 500 puts this player on the weekly ranking, which is where the number is
  // read from below.
  ASSERT_EQ(code(victim.act("save", {{"level", 1}, {"exp", 5}, {"gold", 3500}, {"daygold", 500},
                                     {"item", kStartItems}, {"flower", kStarterPlants}})),
            "TRUE");
  const Json before = victim.act("load")["result"];

  // The ranking lists the victim's number; the attacker takes it and acts in the victim's name.
  GameClient attacker(*server_);
  attacker.startNew("attacker-device");
  const Json board = attacker.act("rank_week", {{"sidx", 0}, {"lcnt", 100}});
  // The second player has saved no day yet and so is not listed; the one row is the first
  // player's.
  ASSERT_EQ(board["result"]["rank"].size(), 1U);
  const std::string victimNumber = std::to_string(board["result"]["rank"][0]["id"].get<std::int64_t>());
  ASSERT_EQ(victimNumber, victim.custno);
  // Five refusals each, ten in all: within what one address may be refused in a minute.
  for (const std::string& key : {std::string(), attacker.key}) {
    // An empty key and a genuine key of another player are both tried, because a key has to belong
    // to the number it is sent with.
    GameClient impostor(*server_);
    impostor.custno = victimNumber;
    impostor.key = key;
    const Json loaded = impostor.act("load");
    EXPECT_EQ(code(loaded), "BAD_KEY");
    EXPECT_EQ(loaded["result"], Json::object()) << "a refused load shows nothing";
    EXPECT_EQ(code(impostor.act("charge", {{"cflag", "RTG"}, {"value", "G1"}})), "BAD_KEY");
    EXPECT_EQ(code(impostor.act("save", {{"level", 1}, {"exp", 5}, {"gold", 0}, {"daygold", 0},
                                         {"item", kStartItems}, {"flower", ""}})),
              "BAD_KEY");
    EXPECT_EQ(code(impostor.act("setNick", {{"nick", "hacked"}})), "BAD_KEY");
    EXPECT_EQ(code(impostor.act("init", {{"id", "victim-device"}})), "BAD_KEY");
  }
  // An unchanged load shows that the refused charge, save, renaming and init left no trace.
  EXPECT_EQ(victim.act("load")["result"], before);
}

TEST_P(AttackTest, GuessingKeysIsHeldBackPerAddressForAMinute) {
  GameClient victim(*server_);
  victim.startNew("victim-device");
  GameClient guesser(*server_);
  guesser.custno = victim.custno;
  for (int guess = 0; guess < 10; ++guess) {
    // 63 zeros and one digit make ten different keys of 64 characters.
    guesser.key = std::string(63, '0') + std::to_string(guess);
    ASSERT_EQ(code(guesser.act("rubyinfo")), "BAD_KEY");
  }
  EXPECT_EQ(code(victim.act("rubyinfo")), "TRUE") << "ten refusals are still allowed";
  // This is the eleventh refusal. It still says BAD_KEY, but it uses up the allowance, so the next
  // request is turned away with TOO_MANY.
  EXPECT_EQ(code(guesser.act("rubyinfo")), "BAD_KEY");
  // Past the limit even the right key is not looked at from this address.
  guesser.key = victim.key;
  EXPECT_EQ(code(guesser.act("rubyinfo")), "TOO_MANY");
  EXPECT_EQ(guesser.act("rubyinfo")["result"], Json::object());
  // Moving the server's clock on by the length of the window lets the same address and key in
  // again, with no real waiting.
  server_->now += 60;
  EXPECT_EQ(code(guesser.act("rubyinfo")), "TRUE");
}

// A day of the starting shop, with `dayGold` earned on top of `goldBefore`.
Json startingShopDay(std::int64_t goldBefore, std::int64_t dayGold, std::int64_t exp) {
  return {{"level", 1}, {"exp", exp}, {"gold", goldBefore + dayGold}, {"daygold", dayGold},
          {"item", kStartItems}, {"flower", kStarterPlants}};
}

// The most the starting shop earns in a day: 7 customers at word-of-mouth 0, each buying the
// dearest starter plant (D2, 280) in full bloom at the counter of level 1, and the level bonus
// at level 6, which the day's 154 experience at most reach.
constexpr std::int64_t kStartingShopDayGold = 7 * 560 + 7 * 560 * 6 / 100;

TEST_P(AttackTest, AForgedDayIsCutToWhatTheShopCanEarn) {
  const struct {
    const char* what;
    std::int64_t dayGold;
    std::int64_t exp;
    std::int64_t credited;  // gold credited
    std::int64_t expAfter;
  } days[] = {
      {"an honest day", 1652, 22, 1652, 22},
      {"exactly the shop's most", kStartingShopDayGold, 154, kStartingShopDayGold, 154},
      {"one coin more", kStartingShopDayGold + 1, 20, kStartingShopDayGold, 20},
      {"the review's forged day", 1000000, 5, kStartingShopDayGold, 5},
      {"forged experience", 100, 100000, 100, 154},
  };
  int player = 0;
  for (const auto& day : days) {
    GameClient game(*server_);
    game.startNew("device-forged-" + std::to_string(++player));
    ASSERT_EQ(code(game.act("save", startingShopDay(3000, day.dayGold, day.exp))), "TRUE") << day.what;
    const Json loaded = game.act("load")["result"];
    EXPECT_EQ(loaded["gold"], 3000 + day.credited) << day.what;
    EXPECT_EQ(loaded["exp"], day.expAfter) << day.what;
    const Json board = game.act("rank_week", {{"sidx", 0}, {"lcnt", 100}});
    EXPECT_EQ(board["result"]["myrank"][0]["goldscore"], day.credited) << day.what;
    int cutRows = 0;
    for (const LedgerEntry& entry : openStore(database_)->ledgerOf(game.custno)) {
      if (entry.action.rfind("save: day above the shop's bound", 0) == 0) ++cutRows;
    }
    const bool cut = day.credited < day.dayGold || day.expAfter < day.exp;
    EXPECT_EQ(cutRows, cut ? 1 : 0) << day.what;
  }
}

TEST_P(AttackTest, TwentySavesOfAForgedDayCreditOneDay) {
  GameClient game(*server_);
  game.startNew("device-gold");
  const std::int64_t dayGold = 1000000;  // the settings' most_day_gold
  for (int save = 0; save < 20; ++save) {
    server_->now += 1;
    game.act("save", startingShopDay(3000 + dayGold * save, dayGold, 5));
  }
  EXPECT_EQ(game.act("load")["result"]["gold"], 3000 + kStartingShopDayGold);
}

TEST_P(AttackTest, AnOlderSaveSentAgainLaterChangesNothing) {
  GameClient game(*server_);
  game.startNew("device-order");
  ASSERT_EQ(code(game.act("save", startingShopDay(3000, 1652, 20))), "TRUE");
  const std::string firstSave = game.envelopeText();
  server_->now += 120;
  ASSERT_EQ(code(game.act("save", startingShopDay(4652, 1570, 40))), "TRUE");
  const Json before = game.act("load")["result"];
  ASSERT_EQ(before["gold"], 6222);
  // The first save again, byte for byte, as a phone restored from a backup sends it.
  server_->now += 120;
  const auto [status, again] = server_->postRaw("/android/flower/item_action_v1.1.php", firstSave);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(code(again), "TRUE") << "taken before: nothing to send again";
  EXPECT_EQ(game.act("load")["result"], before);
  std::int64_t booked = 0;
  for (const LedgerEntry& entry : openStore(database_)->ledgerOf(game.custno)) {
    if (entry.currency == "gold") booked += entry.amount;
  }
  EXPECT_EQ(booked, 6222) << "no ledger row takes the second day back";
}

TEST_P(AttackTest, AResentSaveIsNotCountedTwice) {
  GameClient game(*server_);
  game.startNew("device-resave");
  ASSERT_EQ(code(game.act("save", startingShopDay(3000, 400, 5))), "TRUE");
  // The answer was lost; the game sends the very same envelope again, in the next week.
  server_->now += 7 * kDay;
  EXPECT_EQ(code(game.resend()), "TRUE");
  const Json loaded = game.act("load")["result"];
  EXPECT_EQ(loaded["gold"], 3400);
  EXPECT_EQ(loaded["exp"], 5);
  EXPECT_EQ(game.act("rank_week", {{"sidx", 0}, {"lcnt", 100}})["result"]["myrank"][0]["goldscore"], 0)
      << "the resent day scores nothing in the new week";
  // The next day, right after the resend, is credited in full.
  game.act("save", startingShopDay(3400, 300, 9));
  EXPECT_EQ(game.act("load")["result"]["gold"], 3700);
  EXPECT_EQ(game.act("rank_week", {{"sidx", 0}, {"lcnt", 100}})["result"]["myrank"][0]["goldscore"], 300);
}

TEST_P(AttackTest, AnUpgradeNeedsExactlyItsPrice) {
  // The counter's first step costs 500: gold one below keeps level and gold, exactly its price
  // buys it and leaves nothing.
  std::string counterRaised = kStartItems;
  counterRaised[2 * 5] = '2';
  for (const std::int64_t gold : {std::int64_t{499}, std::int64_t{500}}) {
    GameClient game(*server_);
    game.startNew("device-upgrade-" + std::to_string(gold));
    // Spend down to `gold` first: the server lets the game spend freely.
    ASSERT_EQ(code(game.act("save", {{"level", 1}, {"exp", 0}, {"gold", gold}, {"daygold", 0},
                                     {"item", kStartItems}, {"flower", kStarterPlants}})),
              "TRUE");
    // The game's purse after paying the price, or, one short, the level claimed unpaid.
    ASSERT_EQ(code(game.act("save", {{"gold", gold - 500 < 0 ? gold : 0}, {"item", counterRaised}})), "TRUE");
    const Json loaded = game.act("load")["result"];
    EXPECT_EQ(loaded["item"], gold == 500 ? counterRaised : kStartItems) << gold;
    EXPECT_EQ(loaded["gold"], gold == 500 ? 0 : 499) << gold;
  }
}

TEST_P(AttackTest, ASaveWithEveryItemAtItsHighestLevelPaysForWhatItGets) {
  GameClient game(*server_);
  game.startNew("device-items");
  std::string highest;
  for (int id = 0; id < catalogue::kItemCount; ++id) {
    highest += (id > 0 ? "," : "") + std::to_string(catalogue::highestItemLevel(id));
  }
  game.act("save", {{"level", 1}, {"exp", 0}, {"gold", 3000}, {"daygold", 0}, {"item", highest},
                    {"flower", kStarterPlants}});
  const Json loaded = game.act("load")["result"];
  // 3000 gold does not pay for the whole list, so what is stored has to differ from what was
  // claimed.
  EXPECT_NE(loaded["item"], highest);
  // Whatever levels were kept were paid for at the catalogue's prices, through the ledger.
  const auto kept = loaded["item"].get<std::string>();
  std::int64_t worth = 0;
  std::stringstream keptLevels(kept);
  std::stringstream startLevels(kStartItems);
  std::string keptLevel;
  std::string startLevel;
  // Both lists are read in step, so `id` names the same item in each, and the loop ends when
  // either list runs out.
  for (int id = 0; std::getline(keptLevels, keptLevel, ',') && std::getline(startLevels, startLevel, ','); ++id) {
    // Prices are per step: going from level 1 to level 3 costs the price at level 1 plus the price
    // at level 2.
    for (int level = std::stoi(startLevel); level < std::stoi(keptLevel); ++level) {
      worth += *catalogue::upgradePrice(id, level);
    }
  }
  // Without at least one paid upgrade the two comparisons below would hold trivially, with nothing
  // bought and nothing charged.
  EXPECT_GT(worth, 0);
  EXPECT_EQ(loaded["gold"].get<std::int64_t>(), 3000 - worth);
  std::int64_t charged = 0;
  // The ledger is read straight from the database, not through the server. Charges are stored as
  // negative amounts, so subtracting them gives a positive total.
  for (const LedgerEntry& entry : openStore(database_)->ledgerOf(game.custno)) {
    if (entry.action == "upgrade") charged -= entry.amount;
  }
  EXPECT_EQ(charged, worth);
}

TEST_P(AttackTest, TheGameCannotChooseWhatAnAdoptionGives) {
  GameClient game(*server_);
  game.startNew("device-adopt");
  ASSERT_EQ(code(game.act("charge", {{"cflag", "RTG"}, {"value", "G1"}})), "TRUE");  // 10 rubies for 10000 gold
  // A paid adoption that names the rarest cut flower at the best grade the normal way gives.
  const Json adopted =
      game.act("randPlant", {{"flag", "G"}, {"cost", 5000}, {"flower", kStarterPlants + "@A32,4,1,7,0,0"}});
  ASSERT_EQ(code(adopted), "TRUE");
  ASSERT_TRUE(adopted["result"].contains("code")) << "the server says what it drew";
  // Rebuilds the new plant's record from the code and grade in the answer, followed by the fields
  // of a fresh plant. The record named in the request, A32 at grade 4, must not decide the result.
  const std::string drawn = adopted["result"]["code"].get<std::string>() + "," +
                            std::to_string(adopted["result"]["grade"].get<int>()) + ",1,7,0,0";
  EXPECT_EQ(adopted["result"]["flower"], kStarterPlants + "@" + drawn);
  EXPECT_EQ(game.act("load")["result"]["flower"], kStarterPlants + "@" + drawn);
}

TEST_P(AttackTest, TheGameCannotChooseWhetherAStrengtheningSucceeds) {
  GameClient game(*server_);
  game.startNew("device-strong");
  // The exchange's first row pays for four attempts, whatever they give.
  ASSERT_EQ(code(game.act("charge", {{"cflag", "RTG"}, {"value", "G1"}})), "TRUE");
  int successes = 0;
  std::string plants = kStarterPlants;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // The game claims a success every time, as the old protocol let it.
    const std::string claimed = "A1,1," + std::to_string(attempt + 2) + "," + std::to_string(6 - attempt) + ",0,1" +
                                plants.substr(plants.find('@'));
    const Json answer = game.act("strongPlant", {{"gold", 0}, {"ruby", 0}, {"flower", claimed}, {"index", 0},
                                                 {"code", "A1"}});
    ASSERT_EQ(code(answer), "TRUE");
    successes += answer["result"].value("success", 0);
    plants = game.act("load")["result"]["flower"].get<std::string>();
  }
  EXPECT_EQ(plants.substr(0, plants.find('@')), "A1,1," + std::to_string(1 + successes) + ",3,0,1");
}

INSTANTIATE_TEST_SUITE_P(Stores, AttackTest, ::testing::Values(Database::Sqlite, Database::Postgres), databaseName);

}  // namespace
}  // namespace petalia::server::testing
