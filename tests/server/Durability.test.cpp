// Every save the server answered survives the server being killed.

#include "ChildServer.h"
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace petalia::server::testing {
namespace {

// A failed request or a status other than 200 comes back as a null Json, which is how the save
// loop below notices that the server has died.
Json post(httplib::Client& client, const Json& envelope) {
  const auto response =
      client.Post("/android/flower/item_action_v1.1.php?ran=0.1", httplib::Params{{"myObject", envelope.dump()}});
  if (!response || response->status != 200) return Json();
  return Json::parse(response->body, nullptr, false);
}

class DurabilityTest : public ::testing::TestWithParam<Database> {};

TEST_P(DurabilityTest, AnsweredSavesSurviveSigkill) {
  const auto program = serverProgram();
  ASSERT_TRUE(std::filesystem::exists(program)) << "build the petalia-server program next to server_tests";
  TempDir dir;
  const std::string database = databaseAddress(GetParam(), dir.path());
  if (database.empty()) GTEST_SKIP() << "PETALIA_TEST_PG_URL is not set: no PostgreSQL to test against";
  const std::string items = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";

  // Every save counts as a played day at once, so that each answered one raises the experience.
  const auto settings = dir.path() / "settings.json";
  writeFile(settings, R"({"rewards":{"min_day_seconds":0}})");
  const std::vector<std::string> withSettings{"--config", settings.string()};

  std::string custno;
  std::string key;
  {
    ChildServer child(program, database, dir.path(), withSettings);
    ASSERT_GT(child.port(), 0);
    httplib::Client client("127.0.0.1", child.port());
    const Json issued = post(client, {{"info", {{"flag", "ustate"}, {"ucode", ""}}}, {"value", {{"id", "device-1"}}}});
    custno = issued["info"]["ucode"];
    key = issued["info"]["ukey"];
    post(client, {{"info", {{"flag", "init"}, {"ucode", custno}, {"ukey", key}}}, {"value", {{"id", "device-1"}}}});
  }

  std::int64_t answered = 0;
  constexpr int kKills = 12;
  for (int round = 0; round < kKills; ++round) {
    ChildServer child(program, database, dir.path(), withSettings);
    ASSERT_GT(child.port(), 0);
    httplib::Client client("127.0.0.1", child.port());
    client.set_read_timeout(2);
    const Json loaded =
        post(client, {{"info", {{"flag", "load"}, {"ucode", custno}, {"ukey", key}}}, {"value", Json::object()}});
    ASSERT_TRUE(loaded.contains("result") && loaded["result"].contains("exp")) << "round " << round;
    const auto stored = loaded["result"]["exp"].get<std::int64_t>();
    // The save in flight at the kill may or may not have landed; every answered one has.
    EXPECT_GE(stored, answered) << "round " << round;
    EXPECT_LE(stored, answered + 1) << "round " << round;
    answered = stored;

    // The kill lands at a different moment of the save loop in every round, once a save of
    // this round has been answered (or the bound has passed, which fails the round).
    std::mutex mutex;
    std::condition_variable savedOne;
    std::int64_t answeredThisRound = 0;
    std::thread killer([&] {
      {
        std::unique_lock lock(mutex);
        savedOne.wait_for(lock, std::chrono::seconds(10), [&] { return answeredThisRound > 0; });
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(13 * round));
      child.kill();
    });
    while (true) {
      const Json saved = post(client, {{"info", {{"flag", "save"}, {"ucode", custno}, {"ukey", key}}},
                                       {"value",
                                        {{"seq", answered + 1}, {"level", 1}, {"exp", answered + 1}, {"gold", 3000}, {"daygold", 0},
                                         {"item", items}, {"flower", ""}}}});
      if (saved.is_null() || saved["info"]["errcode"] != "TRUE") break;
      ++answered;
      {
        const std::lock_guard lock(mutex);
        ++answeredThisRound;
      }
      savedOne.notify_one();
    }
    killer.join();
    EXPECT_GE(answeredThisRound, 1) << "round " << round << ": no save was answered before the kill";
  }
  RecordProperty("answered_saves", std::to_string(answered));
}

INSTANTIATE_TEST_SUITE_P(Stores, DurabilityTest, ::testing::Values(Database::Sqlite, Database::Postgres), databaseName);

}  // namespace
}  // namespace petalia::server::testing
