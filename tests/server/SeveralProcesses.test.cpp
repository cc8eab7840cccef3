// Several petalia-server processes on one PostgreSQL database, as when one machine is not
// enough: paid requests raced over all of them let exactly one through, and every process
// answers the same balances and rankings.

#include "ChildServer.h"
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace petalia::server::testing {
namespace {

constexpr const char* kAction = "/android/flower/item_action_v1.1.php?ran=0.3";

class SeveralProcessesTest : public ::testing::Test {
 protected:
  static constexpr int kProcesses = 3;

  void SetUp() override {
    if (postgresUrl().empty()) GTEST_SKIP() << "set PETALIA_TEST_PG_URL";
    PostgresStore::dropSchema(postgresUrl());
    // One after the other: the first creates the tables.
    for (int i = 0; i < kProcesses; ++i) {
      servers_.push_back(std::make_unique<ChildServer>(serverProgram(), postgresUrl(), dir_.path()));
      ASSERT_GT(servers_.back()->port(), 0) << "process " << i;
    }
  }

  Json post(int process, const Json& envelope) {
    httplib::Client client("127.0.0.1", servers_[static_cast<std::size_t>(process)]->port());
    client.set_read_timeout(10);
    const auto response = client.Post(kAction, httplib::Params{{"myObject", envelope.dump()}});
    return response && response->status == 200 ? Json::parse(response->body, nullptr, false) : Json();
  }

  /// A new player set up through `process`; its envelope's info (number and key).
  Json newPlayer(int process, const std::string& device) {
    const Json registered = post(process, {{"info", {{"flag", "ustate"}, {"ucode", ""}}}, {"value", {{"id", device}}}});
    Json info = {{"ucode", registered["info"].value("ucode", "")}};
    if (registered["info"].contains("ukey")) info["ukey"] = registered["info"]["ukey"];
    post(process, {{"info", withFlag(info, "init")}, {"value", {{"id", device}}}});
    return info;
  }

  static Json withFlag(Json info, const std::string& flag) {
    info["flag"] = flag;
    return info;
  }

  /// `count` requests at once, spread over the processes in turn, each on its own connection.
  std::vector<Json> atOnce(int count, const Json& envelope) {
    std::vector<Json> answers(static_cast<std::size_t>(count));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
      threads.emplace_back([&, i] {
        httplib::Client client("127.0.0.1", servers_[static_cast<std::size_t>(i % kProcesses)]->port());
        client.set_read_timeout(20);
        client.set_keep_alive(true);
        if (!client.Get("/health")) return;  // connected before the start
        ++ready;
        while (ready.load() < count) std::this_thread::yield();
        const auto response = client.Post(kAction, httplib::Params{{"myObject", envelope.dump()}});
        if (response && response->status == 200) answers[static_cast<std::size_t>(i)] = Json::parse(response->body, nullptr, false);
      });
    }
    for (auto& thread : threads) thread.join();
    return answers;
  }

  TempDir dir_;
  std::vector<std::unique_ptr<ChildServer>> servers_;
};

int countCode(const std::vector<Json>& answers, const std::string& code) {
  int count = 0;
  for (const Json& answer : answers) {
    if (answer.is_object() && answer["info"].value("errcode", "") == code) ++count;
  }
  return count;
}

TEST_F(SeveralProcessesTest, PaidRequestsRacedOverThreeProcessesLetExactlyOneThrough) {
  const Json player = newPlayer(0, "device-race");
  // The starting 10 rubies pay for one exchange of 10 rubies.
  const auto charged = atOnce(50, {{"info", withFlag(player, "charge")}, {"value", {{"cflag", "RTG"}, {"value", "G1"}}}});
  EXPECT_EQ(countCode(charged, "TRUE"), 1);
  EXPECT_EQ(countCode(charged, "SHORT_RUBY"), 49);

  // Attendance once a day, raced the same way.
  const auto attended = atOnce(50, {{"info", withFlag(player, "attend")}, {"value", Json::object()}});
  EXPECT_EQ(countCode(attended, "TRUE"), 1);
  EXPECT_EQ(countCode(attended, "ALREADY"), 49);

  // Every process answers the same balances.
  std::set<std::string> purses;
  for (int process = 0; process < kProcesses; ++process) {
    const Json loaded = post(process, {{"info", withFlag(player, "load")}, {"value", Json::object()}});
    ASSERT_EQ(loaded["info"].value("errcode", ""), "TRUE") << "process " << process;
    purses.insert(loaded["result"]["gold"].dump() + "/" + loaded["result"]["ruby"].dump());
  }
  EXPECT_EQ(purses.size(), 1U);
  EXPECT_EQ(*purses.begin(), "13000/1");
}

TEST_F(SeveralProcessesTest, RankingsAgreeWhicheverProcessAnswers) {
  const std::string items = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
  std::vector<Json> players;
  int saved = 0;
  for (int i = 0; i < 6; ++i) {
    const int process = i % kProcesses;
    players.push_back(newPlayer(process, "device-rank-" + std::to_string(i)));
    post(process, {{"info", withFlag(players.back(), "setNick")}, {"value", {{"nick", "r" + std::to_string(i)}}}});
    const Json answer = post(process, {{"info", withFlag(players.back(), "save")},
                                       {"value", {{"seq", 1}, {"level", 1}, {"exp", 0}, {"gold", 3000}, {"daygold", 100 * (i + 1)},
                                                  {"item", items}, {"flower", ""}}}});
    if (answer["info"].value("errcode", "") == "TRUE") ++saved;
  }
  ASSERT_EQ(saved, 6);
  for (const char* board : {"rank_week", "rank_total"}) {
    std::set<std::string> boards;
    for (int process = 0; process < kProcesses; ++process) {
      const Json ranked = post(process, {{"info", withFlag(players.front(), board)}, {"value", {{"sidx", 0}, {"lcnt", 100}}}});
      ASSERT_EQ(ranked["info"].value("errcode", ""), "TRUE") << board << " from process " << process;
      EXPECT_EQ(ranked["result"]["rank"].size(), 6U) << board << " from process " << process;
      boards.insert(ranked["result"]["rank"].dump() + ranked["result"]["myrank"].dump());
    }
    EXPECT_EQ(boards.size(), 1U) << board << ": the processes answer different boards";
  }
}

}  // namespace
}  // namespace petalia::server::testing
