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
#include <thread>

namespace petalia::server::testing {
namespace {

Json post(httplib::Client& client, const Json& envelope) {
  const auto response =
      client.Post("/android/flower/item_action_v1.1.php?ran=0.1", httplib::Params{{"myObject", envelope.dump()}});
  if (!response || response->status != 200) return Json();
  return Json::parse(response->body, nullptr, false);
}

TEST(DurabilityTest, AnsweredSavesSurviveSigkill) {
  const auto program = serverProgram();
  ASSERT_TRUE(std::filesystem::exists(program)) << "build the petalia-server program next to server_tests";
  TempDir dir;
  const std::string database = "sqlite:" + (dir.path() / "petalia.db").string();
  const std::string items = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";

  std::string custno;
  {
    ChildServer child(program, database, dir.path());
    ASSERT_GT(child.port(), 0);
    httplib::Client client("127.0.0.1", child.port());
    custno = post(client, {{"info", {{"flag", "ustate"}, {"ucode", ""}}}, {"value", {{"id", "device-1"}}}})["info"]["ucode"];
    post(client, {{"info", {{"flag", "init"}, {"ucode", custno}}}, {"value", {{"id", "device-1"}}}});
  }

  std::int64_t answered = 0;
  constexpr int kKills = 12;
  for (int round = 0; round < kKills; ++round) {
    ChildServer child(program, database, dir.path());
    ASSERT_GT(child.port(), 0);
    httplib::Client client("127.0.0.1", child.port());
    client.set_read_timeout(2);
    const Json loaded = post(client, {{"info", {{"flag", "load"}, {"ucode", custno}}}, {"value", Json::object()}});
    ASSERT_TRUE(loaded.contains("result")) << "round " << round;
    const auto stored = loaded["result"]["exp"].get<std::int64_t>();
    // The save in flight at the kill may or may not have landed; every answered one has.
    EXPECT_GE(stored, answered) << "round " << round;
    EXPECT_LE(stored, answered + 1) << "round " << round;
    answered = stored;

    std::atomic<bool> killed{false};
    std::thread killer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(40 + 13 * round));
      killed = true;
      child.kill();
    });
    while (true) {
      const Json saved = post(client, {{"info", {{"flag", "save"}, {"ucode", custno}}},
                                       {"value",
                                        {{"level", 1}, {"exp", answered + 1}, {"gold", 3000}, {"daygold", 0},
                                         {"item", items}, {"flower", ""}}}});
      if (saved.is_null() || saved["info"]["errcode"] != "TRUE") break;
      ++answered;
    }
    killer.join();
    EXPECT_TRUE(killed.load());
  }
  RecordProperty("answered_saves", std::to_string(answered));
  EXPECT_GT(answered, kKills);  // saves really were answered between the kills
}

}  // namespace
}  // namespace petalia::server::testing
