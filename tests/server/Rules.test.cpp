// The server's rules where chance or the calendar decide: draws are scripted, the clock and the
// time-zone offset are set, and the service is called as the HTTP layer calls it.

#include "ServerHarness.h"
#include "TestPictures.h"

#include "server/GameService.h"
#include "server/GameStrings.h"
#include "server/JpegCheck.h"
#include "server/PlayerKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

namespace petalia::server::testing {
namespace {

const std::string kStarterPlants =
    "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@B1,1,1,7,0,10@C1,1,1,7,80,16@D1,1,1,7,0,22@D2,1,1,7,0,23";

class RulesTest : public ::testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    const std::string address = databaseAddress(GetParam(), dir_.path());
    if (address.empty()) GTEST_SKIP() << "PETALIA_TEST_PG_URL is not set: no PostgreSQL to test against";
    store_ = openStore(address);
    start(Settings{});
  }

  void start(Settings settings) {
    service_.reset();
    holder_ = std::make_unique<SettingsHolder>(std::move(settings));
    service_ = std::make_unique<GameService>(*store_, clock_, *holder_, dir_.path() / "data", [this](int most) {
      // Scripted numbers first, then the highest the draw allows.
      if (rolls_.empty()) return most;
      const int roll = rolls_.front();
      rolls_.pop_front();
      return roll;
    });
  }

  // A "save" takes the next number of the player's order, as the game gives it.
  Json act(const std::string& flag, Json value = Json::object(), const std::string& custno = "") {
    const Json info = {{"flag", flag}, {"ucode", custno.empty() ? custno_ : custno}, {"ukey", key_}};
    if (flag == "save" && !value.contains("seq")) value["seq"] = ++saveSeq_;
    return service_->gameAction(Json{{"info", info}, {"value", value}}.dump(), "192.0.2.1");
  }
  static std::string code(const Json& answer) { return answer["info"]["errcode"].get<std::string>(); }

  // A set-up player with `gold` more than the start, booked as the operator would.
  void newPlayer(std::int64_t gold = 0) {
    const Json issued =
        service_->gameAction(R"({"info":{"flag":"ustate","ucode":""},"value":{"id":"device-r","nick":""}})", "192.0.2.1");
    custno_ = issued["info"]["ucode"];
    key_ = issued["info"]["ukey"];
    act("init", {{"id", "device-r"}});
    if (gold > 0) {
      store_->updatePlayer(custno_, clock_.now(), [&](PlayerTransaction& transaction) {
        return transaction.changeBalance(Currency::Gold, gold, "console: test");
      });
    }
  }

  // Puts `flower` into the store, as if the plants had been bought.
  void ownPlants(const std::string& flower) {
    store_->updatePlayer(custno_, clock_.now(), [&](PlayerTransaction& transaction) {
      transaction.player().flower = flower;
      return true;
    });
  }

  TempDir dir_;
  std::unique_ptr<Store> store_;
  std::atomic<std::int64_t> now_{kWednesdayMidnight + 12 * 3600};
  ServerClock clock_{[this] { return now_.load(); }};
  std::unique_ptr<SettingsHolder> holder_;
  std::deque<int> rolls_;
  std::unique_ptr<GameService> service_;
  std::string custno_;
  std::string key_;
  std::int64_t saveSeq_ = 0;
};

TEST_P(RulesTest, AStrengtheningSucceedsOnARollBelowTheLevelsRateOrWithTheTonic) {
  newPlayer(100000);
  const struct {
    const char* plant;
    int roll;
    int tonicRubies;
    int success;
    const char* after;
    std::int64_t goldPrice;
  } attempts[] = {
      {"A1,1,1,7,0,1", 79, 0, 1, "A1,1,2,6,0,1", 440},    // level 1: rate 80
      {"A1,1,1,7,0,1", 80, 0, 0, "A1,1,1,6,0,1", 440},
      {"A1,5,7,1,0,1", 9, 0, 1, "A1,5,8,0,0,1", 11175},   // level 7: rate 10
      {"A1,5,7,1,0,1", 10, 0, 0, "A1,5,7,0,0,1", 11175},
      {"A1,1,1,7,0,1", 100, 5, 1, "A1,1,2,6,0,1", 440},   // the tonic succeeds whatever the roll
  };
  for (const auto& attempt : attempts) {
    ownPlants(attempt.plant);
    const Json before = act("load")["result"];
    rolls_ = {attempt.roll};
    const Json answer =
        act("strongPlant", {{"flower", attempt.plant}, {"index", 0}, {"code", "A1"}, {"ruby", attempt.tonicRubies}});
    ASSERT_EQ(code(answer), "TRUE") << attempt.plant << " " << attempt.roll;
    EXPECT_EQ(answer["result"]["success"], attempt.success) << attempt.plant << " " << attempt.roll;
    EXPECT_EQ(answer["result"]["flower"], attempt.after);
    EXPECT_EQ(answer["result"]["gold"], before["gold"].get<std::int64_t>() - attempt.goldPrice);
    EXPECT_EQ(answer["result"]["ruby"], before["ruby"].get<std::int64_t>() - attempt.tonicRubies);
    EXPECT_EQ(act("load")["result"]["flower"], attempt.after);
  }
}

TEST_P(RulesTest, AStrengtheningIsRefusedWithoutItsPriceOrBeyondTheTopAndChangesNothing) {
  newPlayer();  // 3000 gold, 10 rubies
  const struct {
    const char* what;
    const char* plant;
    int tonicRubies;
    const char* refusal;
  } cases[] = {
      {"gold below the price", "A1,1,7,1,0,1", 0, "SHORT_GOLD"},        // 8195 gold
      {"the top level", "A1,1,8,0,0,1", 0, "BAD_PLANT"},
      {"no attempts left", "A1,1,3,0,0,1", 0, "BAD_PLANT"},
      {"a tonic of 4 rubies", "A1,1,1,7,0,1", 4, "BAD_REQUEST"},
  };
  for (const auto& c : cases) {
    ownPlants(c.plant);
    const Json before = act("load")["result"];
    const Json answer = act("strongPlant", {{"flower", c.plant}, {"index", 0}, {"code", "A1"}, {"ruby", c.tonicRubies}});
    EXPECT_EQ(code(answer), c.refusal) << c.what;
    EXPECT_EQ(answer["result"]["gold"], 3000) << c.what;
    EXPECT_EQ(act("load")["result"], before) << c.what;
  }
}

TEST_P(RulesTest, AnAdoptionGivesThePlantTheDrawsName) {
  newPlayer(100000);
  ownPlants("");
  const struct {
    const char* way;
    int cost;
    std::vector<int> rolls;  // kind (tabs 2 and 3), numbers within the kind, grade
    const char* code;
    int grade;
  } draws[] = {
      {"G", 5000, {32, 32, 32, 50}, "A32", 1},  // the rarest cut flower, drawn three times over
      {"G", 5000, {32, 32, 1, 51}, "A1", 2},
      {"G", 5000, {5, 3, 2, 96}, "A2", 4},      // the normal way tops out at grade 4
      {"R", 20, {1, 1, 1, 45}, "A1", 3},        // the premium way starts at grade 3
      {"R", 20, {1, 1, 1, 91}, "A1", 5},
      {"G", 7500, {30, 6, 6, 85}, "B6", 2},
      {"G", 7500, {91, 1, 1, 1}, "E1", 1},       // 91..95: the one E plant
      {"G", 7500, {96, 1, 1, 1}, "F1", 1},
      {"G", 10000, {60, 10, 10, 1}, "G10", 1},
      {"G", 10000, {61, 7, 3, 1}, "H3", 1},
  };
  Settings roomy;
  roomy.start.volume1 = roomy.start.volume2 = roomy.start.volume3 = 20;
  start(roomy);
  act("init", {{"id", "device-r"}});
  store_->updatePlayer(custno_, clock_.now(), [](PlayerTransaction& transaction) {
    transaction.player().flower = "";
    return transaction.changeBalance(Currency::Gold, 200000, "test") &&
           transaction.changeBalance(Currency::Ruby, 100, "test");
  });
  std::string owned;
  for (const auto& draw : draws) {
    rolls_.assign(draw.rolls.begin(), draw.rolls.end());
    const Json answer = act("randPlant", {{"flag", draw.way}, {"cost", draw.cost}});
    ASSERT_EQ(code(answer), "TRUE") << draw.code;
    EXPECT_EQ(answer["result"]["code"], draw.code);
    EXPECT_EQ(answer["result"]["grade"], draw.grade) << draw.code;
    EXPECT_TRUE(rolls_.empty()) << draw.code << ": the draw took other numbers than scripted";
    owned += (owned.empty() ? "" : "@") + std::string(draw.code) + "," + std::to_string(draw.grade) + ",1,7,0,0";
    EXPECT_EQ(answer["result"]["flower"], owned);
  }
}

TEST_P(RulesTest, EveryChangingActionOfAnUnknownNumberAnswersNoPlayer) {
  newPlayer();
  const std::string unknown = "1000000000";
  const std::vector<std::pair<std::string, Json>> actions = {
      {"attend", Json::object()},
      {"init", {{"id", "device-r"}}},
      {"load", Json::object()},
      {"save", {{"level", 1}, {"exp", 5}, {"gold", 1}, {"daygold", 1},
                {"item", "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0"}, {"flower", ""}}},
      {"flowerSave", {{"flower", ""}}},
      {"setNick", {{"nick", "nobody"}}},
      {"addSlot", {{"kind", 1}}},
      {"randPlant", {{"flag", "G"}, {"cost", 5000}}},
      {"strongPlant", {{"flower", kStarterPlants}, {"index", 0}, {"code", "A1"}, {"ruby", 0}}},
      {"rank_week", {{"sidx", 0}, {"lcnt", 100}}},
      {"invite", Json::object()},
      {"rubyinfo", Json::object()},
      {"charge", {{"cflag", "RTG"}, {"value", "G1"}}},
  };
  for (const auto& [flag, value] : actions) {
    const Json answer = act(flag, value, unknown);
    EXPECT_EQ(code(answer), "NO_PLAYER") << flag;
    EXPECT_EQ(answer["result"], Json::object()) << flag;
  }
}

TEST_P(RulesTest, DaysAndWeeksFollowTheOperatorsTimeZone) {
  // Nine hours east of UTC: the server day and the Wednesday week start at 15:00 UTC.
  Settings east;
  east.utcOffsetMinutes = 9 * 60;
  start(east);
  const std::int64_t localWednesday = kWednesdayMidnight - 9 * 3600;  // Tuesday 15:00 UTC
  now_ = localWednesday - 2 * 3600;
  newPlayer();
  EXPECT_EQ(code(act("attend")), "TRUE");
  now_ = localWednesday - 1;
  EXPECT_EQ(code(act("attend")), "ALREADY");
  now_ = localWednesday;
  EXPECT_EQ(code(act("attend")), "TRUE") << "a new server day although the UTC day is the same";

  const std::string items = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
  now_ = localWednesday - 200;
  act("save", {{"level", 1}, {"exp", 5}, {"gold", 3900}, {"daygold", 900}, {"item", items}, {"flower", kStarterPlants}});
  now_ = localWednesday + 200;
  act("save", {{"level", 1}, {"exp", 9}, {"gold", 4300}, {"daygold", 400}, {"item", items}, {"flower", kStarterPlants}});
  const Json week = act("rank_week", {{"sidx", 0}, {"lcnt", 100}})["result"];
  EXPECT_EQ(week["myrank"][0]["goldscore"], 400) << "the 900 belongs to the week before";
  EXPECT_EQ(act("rank_total", {{"sidx", 0}, {"lcnt", 100}})["result"]["myrank"][0]["goldscore"], 900);
}

TEST_P(RulesTest, ChangesOfNothingWriteNoLedgerRows) {
  newPlayer();
  const auto rows = [&] { return store_->ledgerOf(custno_).size(); };
  const std::size_t before = rows();
  // A save that keeps the gold, an exchange refused, an erase whose gold is already the start.
  const std::string items = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
  ASSERT_EQ(code(act("save", {{"level", 1}, {"exp", 0}, {"gold", 3000}, {"daygold", 0}, {"item", items},
                              {"flower", kStarterPlants}})),
            "TRUE");
  ASSERT_EQ(code(act("charge", {{"cflag", "RTG"}, {"value", "G6"}})), "SHORT_RUBY");
  ASSERT_EQ(code(act("init", {{"id", "device-r"}})), "TRUE");
  EXPECT_EQ(rows(), before);
  for (const LedgerEntry& entry : store_->ledgerOf(custno_)) EXPECT_NE(entry.amount, 0) << entry.action;
}

TEST_P(RulesTest, ANumberNeverSetUpLoadsWithTheStartingValuesOnce) {
  const Json issued =
      service_->gameAction(R"({"info":{"flag":"ustate","ucode":""},"value":{"id":"device-r","nick":""}})", "192.0.2.1");
  custno_ = issued["info"]["ucode"];
  key_ = issued["info"]["ukey"];
  // "init" never arrived.
  Json loaded = act("load")["result"];
  EXPECT_EQ(loaded["gold"], 3000);
  EXPECT_EQ(loaded["ruby"], 10);
  EXPECT_EQ(loaded["flower"], kStarterPlants);
  // Spent to nothing, it stays spent: the starting values come once.
  act("charge", {{"cflag", "RTG"}, {"value", "G1"}});
  act("save", {{"level", 1}, {"exp", 0}, {"gold", 0}, {"daygold", 0},
               {"item", "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0"}, {"flower", ""}});
  loaded = act("load")["result"];
  EXPECT_EQ(loaded["gold"], 0);
  EXPECT_EQ(loaded["ruby"], 0);
}

TEST_P(RulesTest, ANumberWithoutAKeyGetsOneOnceFromItsOwnDevice) {
  // A number from before keys existed.
  PlayerRecord old;
  old.deviceId = "device-old";
  old.item = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
  old.flower = kStarterPlants;
  old.gold = 500;
  custno_ = store_->createPlayer(old, 1, [] { return std::string("1234567890"); }).custno;
  EXPECT_EQ(code(act("load")), "BAD_KEY") << "no key yet is no access";

  const std::string ustate = R"({"info":{"flag":"ustate","ucode":""},"value":{"id":"device-old","nick":""}})";
  const Json first = service_->gameAction(ustate, "192.0.2.1");
  EXPECT_EQ(first["result"]["user_state"], 1);
  EXPECT_EQ(first["info"]["ucode"], custno_);
  ASSERT_TRUE(first["info"].contains("ukey"));
  key_ = first["info"]["ukey"];
  EXPECT_THAT(key_, ::testing::MatchesRegex("[0-9a-f]{64}"));
  EXPECT_EQ(act("load")["result"]["gold"], 500);
  // Only its hash is stored.
  EXPECT_EQ(store_->loadPlayer(custno_)->keyHash, sha256Hex(key_));

  const Json second = service_->gameAction(ustate, "192.0.2.1");
  EXPECT_EQ(second["result"]["user_state"], 1);
  EXPECT_FALSE(second["info"].contains("ukey")) << "the key is handed out once";
}

TEST_P(RulesTest, UstateRefusesANicknameSetNickWouldRefuse) {
  for (const std::string& nick : {std::string(10000, 'a'), std::string("ab cd"), std::string("\xff\xfe")}) {
    const Json answer = service_->gameAction(
        Json{{"info", {{"flag", "ustate"}, {"ucode", ""}}}, {"value", {{"id", "device-n"}, {"nick", nick}}}}.dump(-1, ' ', false, Json::error_handler_t::replace),
        "192.0.2.1");
    EXPECT_EQ(answer["result"]["user_state"], 2) << nick.size();
    EXPECT_EQ(answer["info"]["ucode"], "");
  }
  EXPECT_FALSE(store_->customerOfDevice("device-n")) << "no player was created";
}

TEST_P(RulesTest, APictureIsStoredOnlyWhenItDecodesFitsAndCanBeWritten) {
  newPlayer();
  const std::string picture = encodeJpeg(32, 32);
  EXPECT_EQ(service_->uploadProfilePicture(custno_, "", picture, "192.0.2.2")["info"]["errcode"], "BAD_KEY");
  EXPECT_EQ(service_->uploadProfilePicture(custno_, key_, picture, "192.0.2.2")["info"]["errcode"], "TRUE");
  // Over the size limit, though it decodes: a JPEG with junk after its end.
  const std::string large = picture + std::string(GameService::kMostPictureBytes, '\0');
  EXPECT_EQ(service_->uploadProfilePicture(custno_, key_, large, "192.0.2.2")["info"]["errcode"], "BAD_REQUEST");
  EXPECT_EQ(service_->uploadProfilePicture(custno_, key_, encodeJpeg(kMostPictureSide + 1, 8), "192.0.2.2")["info"]["errcode"],
            "BAD_REQUEST");
  // The bucket folder cannot be made: a file stands where it should be.
  const auto path = *service_->profilePicturePath(pictureBucket(custno_), custno_);
  std::filesystem::remove_all(path.parent_path());
  writeFile(path.parent_path(), "in the way");
  EXPECT_EQ(service_->uploadProfilePicture(custno_, key_, picture, "192.0.2.2")["info"]["errcode"], "WRITE_FAILED");
}

INSTANTIATE_TEST_SUITE_P(Stores, RulesTest, ::testing::Values(Database::Sqlite, Database::Postgres), databaseName);

}  // namespace
}  // namespace petalia::server::testing
