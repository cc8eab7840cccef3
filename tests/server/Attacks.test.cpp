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

TEST_P(AttackTest, TwentySavesOfTheHighestDayGoldCreditOneDay) {
  GameClient game(*server_);
  game.startNew("device-gold");
  const std::int64_t dayGold = 1000000;  // the settings' most_day_gold
  for (int save = 0; save < 20; ++save) {
    // The saves come one second apart, while the claimed total grows as if a full day had passed
    // each time: 1003000, 2003000 and so on.
    server_->now += 1;
    game.act("save", {{"level", 1}, {"exp", 5}, {"gold", 3000 + dayGold * (save + 1)}, {"daygold", dayGold},
                      {"item", kStartItems}, {"flower", kStarterPlants}});
  }
  // Of the 20000000 gold claimed, one day's 1000000 is added to the starting 3000. The weekly
  // score below is held to the same single day.
  EXPECT_EQ(game.act("load")["result"]["gold"], 3000 + dayGold);
  const Json board = game.act("rank_week", {{"sidx", 0}, {"lcnt", 100}});
  EXPECT_EQ(board["result"]["myrank"][0]["goldscore"], dayGold);
}

TEST_P(AttackTest, AResentSaveIsNotCountedTwice) {
  GameClient game(*server_);
  game.startNew("device-resave");
  ASSERT_EQ(code(game.act("save", {{"level", 1}, {"exp", 5}, {"gold", 3400}, {"daygold", 400},
                                   {"item", kStartItems}, {"flower", kStarterPlants}})),
            "TRUE");
  // The answer was lost; the game sends the very same envelope again, much later.
  server_->now += 3600;
  // Posts the text of the last envelope as it was, so the server sees the identical request and
  // not a new save with equal numbers.
  const auto [status, again] = server_->postRaw("/android/flower/item_action_v1.1.php", game.envelopeText());
  EXPECT_EQ(status, 200);
  EXPECT_EQ(code(again), "TRUE");
  // The repeat is answered as a success, yet the gold stays at 3400 instead of growing by another
  // 400.
  const Json loaded = game.act("load")["result"];
  EXPECT_EQ(loaded["gold"], 3400);
  EXPECT_EQ(loaded["exp"], 5);
  // The next day, two minutes on, is credited as usual.
  server_->now += 120;
  // 3400 plus 300 gives 3700: having recognised the repeat does not keep the next genuine day from
  // counting.
  game.act("save", {{"level", 1}, {"exp", 9}, {"gold", 3700}, {"daygold", 300}, {"item", kStartItems},
                    {"flower", kStarterPlants}});
  EXPECT_EQ(game.act("load")["result"]["gold"], 3700);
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
  // A day's sales pay for seven attempts.
  ASSERT_EQ(code(game.act("save", {{"level", 1}, {"exp", 5}, {"gold", 103000}, {"daygold", 100000},
                                   {"item", kStartItems}, {"flower", kStarterPlants}})),
            "TRUE");
  int successes = 0;
  std::string plants = kStarterPlants;
  for (int attempt = 0; attempt < 7; ++attempt) {
    // The game claims a success every time, as the old protocol let it.
    const std::string claimed = "A1,1," + std::to_string(attempt + 2) + "," + std::to_string(6 - attempt) + ",0,1" +
                                plants.substr(plants.find('@'));
    // The first claim says "A1,1,2,6,0,1", a success with six attempts left, followed by the other
    // plants as they are stored.
    const Json answer = game.act("strongPlant", {{"gold", 0}, {"ruby", 0}, {"flower", claimed}, {"index", 0},
                                                 {"code", "A1"}});
    ASSERT_EQ(code(answer), "TRUE");
    successes += answer["result"].value("success", 0);
    // The stored plants are loaded again, so the next claim starts from what the server kept and
    // not from the previous claim.
    plants = game.act("load")["result"]["flower"].get<std::string>();
  }
  // Seven attempts bring the fourth field from 7 to 0, while the third counts just the successes
  // the server reported: three of them would give "A1,1,4,0,0,1".
  EXPECT_EQ(plants.substr(0, plants.find('@')), "A1,1," + std::to_string(1 + successes) + ",0,0,1");
}

INSTANTIATE_TEST_SUITE_P(Stores, AttackTest, ::testing::Values(Database::Sqlite, Database::Postgres), databaseName);

}  // namespace
}  // namespace petalia::server::testing
