// The game's conversation with the server, spoken as the game speaks it.

#include "GameSettings.h"
#include "ServerHarness.h"
#include "TestPictures.h"

#include "catalogue/PlantShop.h"
#include "server/Store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace petalia::server::testing {
namespace {

const std::string kStartItems = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
const std::string kStarterPlants =
    "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@B1,1,1,7,0,10@C1,1,1,7,80,16@D1,1,1,7,0,22@D2,1,1,7,0,23";

class ProtocolTest : public ::testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    database_ = databaseAddress(GetParam(), dir_.path());
    if (database_.empty()) GTEST_SKIP() << "PETALIA_TEST_PG_URL is not set: no PostgreSQL to test against";
    startServer({});
  }

  void startServer(const std::vector<std::string>& eventTypes) {
    server_.reset();
    server_ = std::make_unique<RunningServer>(database_, dir_.path(), gameSettings(kWednesdayMidnight, eventTypes));
  }

  RunningServer& server() { return *server_; }

  static std::int64_t ruby(const Json& answer) { return answer["result"]["ruby"].get<std::int64_t>(); }
  static std::string code(const Json& answer) { return answer["info"]["errcode"].get<std::string>(); }

  // A player's balances and plants as "load" gives them.
  static std::tuple<std::int64_t, std::int64_t, std::string> purse(GameClient& game) {
    const Json loaded = game.act("load")["result"];
    return {loaded["gold"].get<std::int64_t>(), loaded["ruby"].get<std::int64_t>(), loaded["flower"].get<std::string>()};
  }

  Json save(GameClient& game, std::int64_t gold, std::int64_t dayGold, const std::string& flower = kStarterPlants) {
    return game.act("save", {{"level", 3}, {"exp", 60}, {"gold", gold}, {"daygold", dayGold}, {"item", kStartItems},
                             {"flower", flower}});
  }

  TempDir dir_;
  std::string database_;
  std::unique_ptr<RunningServer> server_;
};

TEST_P(ProtocolTest, ANewPlayerGetsANumberAndTheStartingShopAndComesBackWithIt) {
  GameClient game(server());
  const auto [status, version] = server().postRaw(
      "/minigame/game_action6.php", R"({"info":{"flag":"verchk","gid":"M0012"},"value":{"adid":"","iswifi":""}})");
  EXPECT_EQ(status, 200);
  EXPECT_DOUBLE_EQ(version["result"]["version"].get<double>(), 1.2);

  const Json events = game.act("evt", {{"lang", "ko"}});
  EXPECT_EQ(events["info"]["svrtime"], server().now.load());

  const Json registered = game.register_("device-1");
  EXPECT_EQ(registered["result"]["user_state"], 0);
  EXPECT_THAT(game.custno, ::testing::MatchesRegex("[1-9][0-9]{9,}"));
  game.act("init", {{"id", "device-1"}});
  const Json loaded = game.act("load")["result"];
  EXPECT_EQ(loaded["level"], 1);
  EXPECT_EQ(loaded["exp"], 0);
  EXPECT_EQ(loaded["gold"], 3000);
  EXPECT_EQ(loaded["ruby"], 10);
  EXPECT_EQ(loaded["best"], 0);
  EXPECT_EQ(loaded["volume1"], 5);
  EXPECT_EQ(loaded["volume2"], 6);
  EXPECT_EQ(loaded["volume3"], 3);
  EXPECT_EQ(loaded["item"], kStartItems);
  EXPECT_EQ(loaded["flower"], kStarterPlants);

  // The next run: the number and key come from their files; the same device asking again gets
  // the number back, but not the key, which that device holds already.
  GameClient again(server());
  const Json known = again.register_("device-1");
  EXPECT_EQ(known["result"]["user_state"], 1);
  EXPECT_EQ(again.custno, game.custno);
  EXPECT_FALSE(known["info"].contains("ukey"));
  again.key = game.key;
  EXPECT_EQ(again.act("attend")["info"]["errcode"], "TRUE");
  EXPECT_EQ(ruby(again.act("rubyinfo")), 11);

  // Erasing the shop again brings no second set of starting rubies.
  again.act("init", {{"id", "device-1"}});
  EXPECT_EQ(again.act("load")["result"]["ruby"], 11);
}

TEST_P(ProtocolTest, SavesComeBackWithLoadAndGoldOnlyGrowsByTheDaysSales) {
  GameClient game(server());
  game.startNew("device-1");
  // The counter bought from level 1 to 3 (500 + 3000 gold) out of 3000 and the day's 800.
  const std::string items = "1,1,1,1,1,3,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
  const std::string moved = "A2,1,1,7,0,1@A1,1,1,7,0,2@B1,1,1,7,100,11@C1,1,1,7,0,16@D1,1,1,7,0,0";
  EXPECT_EQ(code(game.act("save", {{"level", 4}, {"exp", 60}, {"gold", 300}, {"daygold", 800}, {"item", items},
                                   {"flower", moved}})),
            "TRUE");
  Json loaded = game.act("load")["result"];
  EXPECT_EQ(loaded["level"], 4);
  EXPECT_EQ(loaded["exp"], 60);
  EXPECT_EQ(loaded["gold"], 300);
  EXPECT_EQ(loaded["best"], 800);
  EXPECT_EQ(loaded["item"], items);
  EXPECT_EQ(loaded["flower"], moved);

  // The next day: more gold than the day brought is cut back; a plant never adopted or a level
  // never paid for does not stick; a lower day keeps the best day.
  server().now += 120;
  save(game, 999999, 100, moved + "@H7,5,1,7,0,31");
  loaded = game.act("load")["result"];
  EXPECT_EQ(loaded["gold"], 400);
  EXPECT_EQ(loaded["best"], 800);
  EXPECT_EQ(loaded["flower"], moved);
  save(game, 400, 0, "A2,1,8,0,0,1");
  EXPECT_EQ(game.act("load")["result"]["flower"], "A2,1,1,7,0,1");

  // Throwing a plant away is kept.
  EXPECT_EQ(code(game.act("flowerSave", {{"flower", ""}})), "TRUE");
  EXPECT_EQ(game.act("load")["result"]["flower"], "");
}

TEST_P(ProtocolTest, LevelFollowsTheExperienceTableAndExperienceGrowsByADayAtMost) {
  GameClient game(server());
  game.startNew("device-1");
  // The game claims level 150 and a fortune of experience: one day's most is credited and the
  // level is the table's for it.
  save(game, 3000, 0);
  game.act("save", {{"level", 150}, {"exp", 5000000}, {"gold", 3000}, {"daygold", 0}});
  Json loaded = game.act("load")["result"];
  EXPECT_EQ(loaded["exp"], 60);
  EXPECT_EQ(loaded["level"], 4);  // 55..89
  server().now += 120;
  game.act("save", {{"exp", 5000000}});
  loaded = game.act("load")["result"];
  // The starting shop's most in a day: 2 a sale for 7 customers, and 20 cared-for requests
  // and pests for each of its 7 plants.
  EXPECT_EQ(loaded["exp"], 60 + 154);
  EXPECT_EQ(loaded["level"], 7);  // 200..269
}

TEST_P(ProtocolTest, AttendanceIsGrantedOncePerServerDayAtTheServersAmount) {
  GameClient game(server());
  game.startNew("device-1");
  const Json first = game.act("attend", {{"evtruby", 50}});
  EXPECT_EQ(code(first), "TRUE");
  EXPECT_EQ(ruby(first), 11);
  const Json second = game.act("attend");
  EXPECT_EQ(code(second), "ALREADY");
  EXPECT_EQ(ruby(second), 11);

  server().now = kWednesdayMidnight + kDay - 1;  // the same server day's last second
  EXPECT_EQ(code(game.act("attend")), "ALREADY");
  server().now = kWednesdayMidnight + kDay;  // the next day
  EXPECT_EQ(ruby(game.act("attend")), 12);
  EXPECT_EQ(code(game.act("attend")), "ALREADY");
}

// Requests sent at the same moment, one connection each; the parsed answers in thread order.
std::vector<Json> postAtOnce(int port, const std::vector<std::string>& myObjects) {
  std::vector<Json> answers(myObjects.size());
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < myObjects.size(); ++i) {
    threads.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(10);
      ++ready;
      while (ready.load() < static_cast<int>(myObjects.size())) std::this_thread::yield();
      const auto response =
          client.Post("/android/flower/item_action_v1.1.php?ran=0.1", httplib::Params{{"myObject", myObjects[i]}});
      if (response) answers[i] = Json::parse(response->body, nullptr, false);
    });
  }
  for (auto& thread : threads) thread.join();
  return answers;
}

TEST_P(ProtocolTest, SimultaneousOnceADayRequestsGrantOnce) {
  constexpr int kAtOnce = 8;
  GameClient game(server());
  game.startNew("device-1");
  game.info["flag"] = "attend";
  const auto attended = postAtOnce(server().port, std::vector<std::string>(kAtOnce, game.envelopeText()));
  int granted = 0;
  for (const Json& answer : attended) {
    ASSERT_TRUE(answer.is_object());
    if (code(answer) == "TRUE") ++granted;
    else EXPECT_EQ(code(answer), "ALREADY");
  }
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(std::get<1>(purse(game)), 11);

  // One device registering from several requests at once still gets one customer number.
  const std::string registration = R"({"info":{"flag":"ustate"},"value":{"id":"device-2","nick":""}})";
  const auto registered = postAtOnce(server().port, std::vector<std::string>(kAtOnce, registration));
  std::set<std::string> numbers;
  int issued = 0;
  for (const Json& answer : registered) {
    ASSERT_TRUE(answer.is_object());
    numbers.insert(answer["info"]["ucode"].get<std::string>());
    if (answer["result"]["user_state"] == 0) ++issued;
  }
  EXPECT_EQ(numbers.size(), 1u);
  EXPECT_EQ(issued, 1);
}

TEST_P(ProtocolTest, AttendanceDuringTheDoubleEventGivesTwoRubies) {
  startServer({"attend2"});
  GameClient game(server());
  game.startNew("device-1");
  EXPECT_EQ(ruby(game.act("attend", {{"evtruby", 2}})), 12);
  server().now = kWednesdayMidnight + kDay;  // the event is over; "evtruby" 2 stays in the envelope
  EXPECT_EQ(ruby(game.act("attend")), 13);
}

TEST_P(ProtocolTest, RanksTheWeekFromWednesdayAndBreaksTiesByWhoWasFirst) {
  struct Player {
    std::unique_ptr<GameClient> game;
    std::int64_t dayGold;
  };
  std::vector<Player> players;
  const std::int64_t tuesdayNight = kWednesdayMidnight - 60;
  server().now = tuesdayNight;
  GameClient lastWeek(server());
  lastWeek.startNew("device-old");
  save(lastWeek, 3000, 4000);

  const std::int64_t days[] = {400, 900, 400, 700};
  for (std::size_t i = 0; i < std::size(days); ++i) {
    server().now = kWednesdayMidnight + static_cast<std::int64_t>(i) * 60;
    players.push_back({std::make_unique<GameClient>(server()), days[i]});
    players.back().game->startNew("device-" + std::to_string(i));
    players.back().game->act("setNick", {{"nick", "p" + std::to_string(i)}});
    save(*players.back().game, 3000, days[i]);
  }
  GameClient& third = *players[2].game;
  const Json week = third.act("rank_week", {{"sidx", 0}, {"lcnt", 100}})["result"];
  std::vector<std::string> nicks;
  for (const Json& entry : week["rank"]) nicks.push_back(entry["nick"]);
  EXPECT_THAT(nicks, ::testing::ElementsAre("p1", "p3", "p0", "p2"));
  EXPECT_EQ(week["myrank"][0]["rank"], 4);
  EXPECT_EQ(week["myrank"][0]["goldscore"], 400);
  EXPECT_EQ(std::to_string(week["rank"][3]["id"].get<std::int64_t>()), third.custno);
  EXPECT_EQ(week["rank"][0]["goldscore"], 900);
  EXPECT_EQ(week["rank"][0]["level"], 4);  // the table's level for the saved experience
  EXPECT_EQ(week["rank"][0]["flower"], kStarterPlants);

  const Json total = third.act("rank_total")["result"];  // "sidx" and "lcnt" kept from before
  EXPECT_EQ(total["rank"].size(), 5U);
  EXPECT_EQ(total["rank"][0]["goldscore"], 4000);
  EXPECT_EQ(total["myrank"][0]["rank"], 5);

  // A new week starts empty; the old one stays on file for prizes.
  server().now = kWednesdayMidnight + 7 * kDay;
  const Json nextWeek = third.act("rank_week")["result"];
  EXPECT_TRUE(nextWeek["rank"].empty());
  EXPECT_EQ(nextWeek["myrank"][0]["rank"], 0);
}

TEST_P(ProtocolTest, ChargesItsOwnPricesWhateverTheGameSays) {
  startServer({"addSlot"});
  GameClient game(server());
  game.startNew("device-1");
  game.act("charge", {{"cflag", "RTG"}, {"value", "G1"}});  // 10 rubies for 10000 gold
  auto [gold, rubies, flower] = purse(game);
  EXPECT_EQ(gold, 13000);
  EXPECT_EQ(rubies, 0);
  // The gold exchange's "value" member stays in the envelope from now on; nobody else reads it.

  game.act("attend");  // 1 ruby
  const Json slot = game.act("addSlot", {{"kind", 2}, {"cost", 0}});
  EXPECT_EQ(code(slot), "SHORT_RUBY");
  EXPECT_EQ(slot["result"]["volume2"], 6);
  EXPECT_EQ(slot["result"]["gold"], 13000);

  // Adoption of a cut flower with gold: 5000 names the tab; the server draws the plant.
  const Json adopted = game.act("randPlant", {{"flag", "G"}, {"cost", 5000}, {"flower", kStarterPlants}});
  ASSERT_EQ(code(adopted), "TRUE");
  EXPECT_EQ(adopted["result"]["gold"], 8000);
  EXPECT_EQ(adopted["result"]["ruby"], 1);
  const std::string drawn = adopted["result"]["code"];
  const int grade = adopted["result"]["grade"];
  EXPECT_EQ(drawn.front(), 'A');
  EXPECT_THAT(grade, ::testing::AllOf(::testing::Ge(1), ::testing::Le(4)));
  std::tie(gold, rubies, flower) = purse(game);
  EXPECT_EQ(flower, kStarterPlants + "@" + drawn + "," + std::to_string(grade) + ",1,7,0,0");

  // Strengthening the new plant at level 1: the catalogue's price for its grade; the game's
  // "gold" is ignored.
  const std::int64_t price = *catalogue::strengtheningPrice(1, grade);
  const Json strengthened =
      game.act("strongPlant", {{"gold", 99999}, {"ruby", 0}, {"flower", flower}, {"index", 7}, {"code", drawn}});
  ASSERT_EQ(code(strengthened), "TRUE");
  EXPECT_EQ(strengthened["result"]["gold"], 8000 - price);
  EXPECT_EQ(strengthened["result"]["index"], 7);
  const int level = 1 + strengthened["result"]["success"].get<int>();
  std::tie(gold, rubies, flower) = purse(game);
  EXPECT_EQ(flower, kStarterPlants + "@" + drawn + "," + std::to_string(grade) + "," + std::to_string(level) + ",6,0,0");
  EXPECT_EQ(strengthened["result"]["flower"], flower);

  const auto ledger = openStore(database_)->ledgerOf(game.custno);
  std::vector<std::string> actions;
  for (const LedgerEntry& entry : ledger) actions.push_back(entry.action + " " + std::to_string(entry.amount));
  EXPECT_THAT(actions, ::testing::ElementsAre("init 3000", "init 10", "charge -10", "charge 10000", "attend 1",
                                              "randPlant -5000", "strongPlant -" + std::to_string(price)));
}

TEST_P(ProtocolTest, RefusesWhatThePlayerCannotPayAndChangesNothing) {
  GameClient game(server());
  game.startNew("device-1");  // 3000 gold, 10 rubies, volumes 5/6/3
  ASSERT_EQ(code(game.act("randPlant", {{"flag", "R"}, {"cost", 20}})), "SHORT_RUBY");
  game.act("charge", {{"cflag", "RTG"}, {"value", "G1"}});  // now 13000 gold, 0 rubies
  ASSERT_EQ(code(game.act("randPlant", {{"flag", "G"}, {"cost", 5000}})), "TRUE");
  ASSERT_EQ(code(game.act("randPlant", {{"flag", "G"}, {"cost", 5000}})), "TRUE");  // five of five cut flowers
  const auto before = purse(game);
  const std::string owned = std::get<2>(before);
  const struct {
    const char* what;
    const char* flag;
    Json members;
    const char* refusal;
  } refusals[] = {
      {"no free slot for a sixth cut flower", "randPlant", {{"flag", "G"}, {"cost", 5000}}, "NO_SLOT"},
      {"an adoption way that does not exist", "randPlant", {{"flag", "X"}, {"cost", 5000}}, "BAD_REQUEST"},
      {"a cost that names no tab", "randPlant", {{"flag", "G"}, {"cost", 20}}, "BAD_REQUEST"},
      {"a plant list that does not parse", "randPlant", {{"flag", "G"}, {"cost", 7500}, {"flower", "Z9"}}, "BAD_REQUEST"},
      {"a foliage plant without the gold", "randPlant", {{"flag", "G"}, {"cost", 10000}, {"flower", owned}}, "SHORT_GOLD"},
      {"rubies for a slot", "addSlot", {{"kind", 1}}, "SHORT_RUBY"},
      {"a slot tab that does not exist", "addSlot", {{"kind", 4}}, "BAD_REQUEST"},
      {"rubies for the exchange", "charge", {{"cflag", "RTG"}, {"value", "G6"}}, "SHORT_RUBY"},
      {"an exchange row that does not exist", "charge", {{"cflag", "RTG"}, {"value", "G7"}}, "BAD_REQUEST"},
      {"the exchange row before the first", "charge", {{"cflag", "RTG"}, {"value", "G0"}}, "BAD_REQUEST"},
      {"a ranking page before the first", "rank_week", {{"sidx", -1}, {"lcnt", 100}}, "BAD_REQUEST"},
      {"a ranking page longer than 100", "rank_total", {{"sidx", 0}, {"lcnt", 101}}, "BAD_REQUEST"},
      {"the tonic without rubies", "strongPlant", {{"ruby", 5}, {"flower", owned}, {"index", 0}, {"code", "A1"}}, "SHORT_RUBY"},
      {"a tonic of 3 rubies", "strongPlant", {{"ruby", 3}, {"flower", owned}, {"index", 0}, {"code", "A1"}}, "BAD_REQUEST"},
      {"an index that names another plant", "strongPlant", {{"ruby", 0}, {"flower", owned}, {"index", 3}, {"code", "A1"}}, "BAD_PLANT"},
      {"an index past the list", "strongPlant", {{"ruby", 0}, {"flower", owned}, {"index", 99}, {"code", "A1"}}, "BAD_PLANT"},
      {"a plant never adopted", "strongPlant", {{"ruby", 0}, {"flower", "H7,5,1,7,0,31"}, {"index", 0}, {"code", "H7"}}, "BAD_PLANT"},
      {"the invitation without its event", "invite", Json::object(), "NO_EVENT"},
      {"erasing another device's shop", "init", {{"id", "device-2"}}, "NOT_YOURS"},
  };
  for (const auto& refusal : refusals) {
    const Json answer = game.act(refusal.flag, refusal.members);
    EXPECT_EQ(code(answer), refusal.refusal) << refusal.what;
    // A refusal tells the game the balances the server holds.
    EXPECT_EQ(answer["result"].value("gold", -1), std::get<0>(before)) << refusal.what;
    EXPECT_EQ(answer["result"].value("ruby", -1), std::get<1>(before)) << refusal.what;
    EXPECT_EQ(purse(game), before) << refusal.what;
  }
}

TEST_P(ProtocolTest, TheInvitationRewardComesOncePerDayWhileItsEventRuns) {
  startServer({"inviteEvt"});
  GameClient game(server());
  game.startNew("device-1");
  EXPECT_EQ(ruby(game.act("invite")), 13);
  EXPECT_EQ(code(game.act("invite")), "ALREADY");
  EXPECT_EQ(ruby(game.act("rubyinfo")), 13);
}

TEST_P(ProtocolTest, AnswersEveryBadRequestWithAnErrorCodeAndKeepsServing) {
  GameClient game(server());
  game.startNew("device-1");
  const std::string action = "/android/flower/item_action_v1.1.php";
  const std::string hugeNick(200 * 1024, 'a');
  const struct {
    const char* what;
    std::string myObject;
    const char* answer;
  } requests[] = {
      {"not JSON", "{\"info\":", "BAD_REQUEST"},
      {"a JSON list", "[1,2]", "BAD_REQUEST"},
      {"info not an object", R"({"info":"load","value":{}})", "BAD_REQUEST"},
      {"value not an object", R"({"info":{"flag":"evt"},"value":[]})", "BAD_REQUEST"},
      {"no flag", R"({"info":{"ucode":")" + game.custno + R"("},"value":{}})", "BAD_REQUEST"},
      {"an unknown flag", R"({"info":{"flag":"dropAll","ucode":")" + game.custno + R"("},"value":{}})", "UNKNOWN_ACTION"},
      {"a customer number as a number", R"({"info":{"flag":"load","ucode":)" + game.custno + R"(},"value":{}})", "BAD_REQUEST"},
      {"a path in the customer number", R"({"info":{"flag":"load","ucode":"../../1234567890"},"value":{}})", "BAD_REQUEST"},
      {"an unknown customer number", R"({"info":{"flag":"load","ucode":"1000000000"},"value":{}})", "NO_PLAYER"},
      {"a level as text", R"({"info":{"flag":"save","ucode":")" + game.custno + R"(","ukey":")" + game.key +
                              R"("},"value":{"level":"5","exp":1,"gold":1,"daygold":0,"item":")" + kStartItems +
                              R"(","flower":""}})",
       "BAD_REQUEST"},
      {"a level out of range", R"({"info":{"flag":"save","ucode":")" + game.custno + R"(","ukey":")" + game.key +
                                   R"("},"value":{"level":151,"exp":1,"gold":1,"daygold":0,"item":")" + kStartItems +
                                   R"(","flower":""}})",
       "BAD_REQUEST"},
      {"a device id with a quote", R"({"info":{"flag":"ustate","ucode":""},"value":{"id":"x' OR '1'='1"}})", "BAD_REQUEST"},
  };
  for (const auto& request : requests) {
    const auto [status, answer] = server().postRaw(action, request.myObject);
    EXPECT_EQ(status, 200) << request.what;
    EXPECT_EQ(answer["info"]["errcode"], request.answer) << request.what;
  }
  const auto [hugeStatus, hugeAnswer] = server().postRaw(action, R"({"info":{"flag":"setNick"},"value":{"nick":")" + hugeNick + "\"}}");
  EXPECT_EQ(hugeStatus, 413);
  EXPECT_EQ(hugeAnswer["info"]["errcode"], "BAD_REQUEST");

  // A nickname carrying SQL is refused by the nickname rule and stores nothing.
  EXPECT_EQ(code(game.act("setNick", {{"nick", "a'); DROP TABLE players;--"}})), "BAD_REQUEST");
  EXPECT_EQ(code(game.act("setNick", {{"nick", "꽃집루미"}})), "TRUE");
  EXPECT_EQ(game.act("load")["result"]["nick"], "꽃집루미");
}

TEST_P(ProtocolTest, EveryActionReadsOnlyItsOwnMembersOfTheKeptEnvelope) {
  startServer({"addSlot"});
  GameClient game(server());
  game.startNew("device-1");
  // Members of earlier actions stay: "flower" and "kind" from before must not leak into the
  // actions that do not read them, and "ruby": 5 left by a tonic does not make an exchange free.
  const Json strengthened =
      game.act("strongPlant", {{"ruby", 0}, {"gold", 0}, {"flower", kStarterPlants}, {"index", 0}, {"code", "A1"}});
  ASSERT_EQ(code(strengthened), "TRUE");
  const Json slot = game.act("addSlot", {{"kind", 3}, {"cost", 0}});
  EXPECT_EQ(code(slot), "TRUE");
  EXPECT_EQ(slot["result"]["ruby"], 0);  // the event price of 10
  EXPECT_EQ(slot["result"]["volume3"], 4);
  EXPECT_EQ(code(game.act("setNick", {{"nick", "Lumi"}})), "TRUE");
  const Json loaded = game.act("load")["result"];
  EXPECT_EQ(loaded["flower"], strengthened["result"]["flower"]);
  EXPECT_EQ(loaded["gold"], 3000 - 440);
  EXPECT_EQ(loaded["nick"], "Lumi");
  EXPECT_TRUE(game.value.contains("id"));  // the envelope really did carry stale members
  EXPECT_TRUE(game.value.contains("kind"));
}

TEST_P(ProtocolTest, StoresAndServesTheProfilePicture) {
  GameClient game(server());
  game.startNew("device-1");
  const std::string jpeg = encodeJpeg(48, 32);
  const auto upload = [&](const std::string& custno, const std::string& content) {
    const httplib::MultipartFormDataItems items{
        {"ucode", custno, "", ""}, {"ukey", game.key, "", ""}, {"simg", content, "profile_img", "image/jpeg"}};
    const auto response = server().http().Post("/android/flower/img_upload.php?nocashe=12345", items);
    return response ? Json::parse(response->body, nullptr, false)["info"]["errcode"] : Json();
  };
  EXPECT_EQ(upload(game.custno, jpeg), "TRUE");
  EXPECT_EQ(upload(game.custno, "GIF89a not a jpeg"), "BAD_REQUEST");
  // Only the marker of a JPEG, or a JPEG cut short, does not decode.
  EXPECT_EQ(upload(game.custno, std::string("\xFF\xD8\xFF\xE0", 4) + std::string(100, 'x') + "\xFF\xD9"), "BAD_REQUEST");
  EXPECT_EQ(upload(game.custno, jpeg.substr(0, jpeg.size() / 2)), "BAD_REQUEST");
  EXPECT_EQ(upload("1000000000", jpeg), "NO_PLAYER");
  EXPECT_EQ(upload("../../etc", jpeg), "BAD_REQUEST");

  const std::string bucket = std::to_string(std::stoi(game.custno.substr(6, 3)));
  const auto picture = server().http().Get(("/fileupload/android/flower/" + bucket + "/" + game.custno + ".profile_img").c_str());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, jpeg);
  const std::string wrongBucket = bucket == "0" ? "1" : "0";
  for (const std::string& path : std::vector<std::string>{"/fileupload/android/flower/" + wrongBucket + "/" + game.custno + ".profile_img",
                                  "/fileupload/android/flower/1/..%2F..%2Fpetalia.db",
                                  "/fileupload/android/flower/0/1000000000.profile_img"}) {
    const auto response = server().http().Get(path.c_str());
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(response->status, 404) << path;
  }
}

TEST_P(ProtocolTest, SimultaneousUploadsLeaveOneWholePicture) {
  constexpr int kUploaders = 6;
  GameClient game(server());
  game.startNew("device-1");
  // Pictures of different sizes, so that two writes through one file would show.
  std::vector<std::string> pictures;
  for (int i = 0; i < kUploaders; ++i) {
    pictures.push_back(encodeJpeg(400 - i * 40, 300, i * 40));
  }
  std::atomic<int> ready{0};
  std::vector<std::string> answers(kUploaders);
  std::vector<std::thread> uploaders;
  for (int i = 0; i < kUploaders; ++i) {
    uploaders.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", server().port);
      const httplib::MultipartFormDataItems items{{"ucode", game.custno, "", ""},
                                                  {"ukey", game.key, "", ""},
                                                  {"simg", pictures[static_cast<std::size_t>(i)], "profile_img", "image/jpeg"}};
      ++ready;
      while (ready.load() < kUploaders) std::this_thread::yield();
      const auto response = client.Post("/android/flower/img_upload.php", items);
      if (response) answers[static_cast<std::size_t>(i)] = Json::parse(response->body, nullptr, false)["info"].value("errcode", "");
    });
  }
  for (auto& uploader : uploaders) uploader.join();
  EXPECT_THAT(answers, ::testing::Each(std::string("TRUE")));
  const std::string bucket = std::to_string(std::stoi(game.custno.substr(6, 3)));
  const auto stored = server().http().Get(("/fileupload/android/flower/" + bucket + "/" + game.custno + ".profile_img").c_str());
  ASSERT_TRUE(stored);
  EXPECT_THAT(pictures, ::testing::Contains(stored->body));
  // No partial file is left beside the picture.
  const auto folder = dir_.path() / "data" / "fileupload" / "android" / "flower" / bucket;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, ProtocolTest, ::testing::Values(Database::Sqlite, Database::Postgres), databaseName);

// A program that embeds the server may credit days without the pace (the game's own server does);
// an operator's settings file still sets it, also when it is reloaded.
TEST(DayPace, TheEmbeddersDefaultGivesWayToTheSettingsFile) {
  RewardAmounts unpaced;
  unpaced.minDaySeconds = 0;
  const auto twoDays = [](RunningServer& server) {
    GameClient game(server);
    game.startNew("device-1");
    game.act("save", {{"level", 1}, {"exp", 10}, {"gold", 3100}, {"daygold", 100}, {"item", kStartItems},
                      {"flower", kStarterPlants}});
    game.act("save", {{"exp", 20}, {"gold", 3200}, {"daygold", 100}});
    return game.act("load")["result"]["gold"].get<std::int64_t>();
  };
  const std::vector<std::pair<std::string, std::int64_t>> cases{
      {"", 3200}, {R"({"version": 1.0})", 3200}, {R"({"rewards": {"min_day_seconds": 110}})", 3100}};
  for (const auto& [settings, gold] : cases) {
    TempDir dir;
    RunningServer server("sqlite:" + (dir.path() / "petalia.db").string(), dir.path(), settings, unpaced);
    EXPECT_EQ(twoDays(server), gold) << settings;
  }

  TempDir dir;
  RunningServer server("sqlite:" + (dir.path() / "petalia.db").string(), dir.path(),
                       R"({"rewards": {"min_day_seconds": 110}})", unpaced);
  writeFile(server.settingsFile, R"({"version": 1.0})");
  std::string error;
  ASSERT_TRUE(server.server.reloadSettings(error)) << error;
  EXPECT_EQ(twoDays(server), 3200) << "the reloaded file is read over the same default";
}

}  // namespace
}  // namespace petalia::server::testing
