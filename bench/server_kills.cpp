// SIGKILL under load: 8 writers save as fast as they can into one petalia-server on SQLite,
// which is killed and started again 20 times. Every save it answered must be there after each
// restart, and SQLite's integrity check must pass at the end. Prints the answered saves, the
// ones lost (must be 0) and the check's answer.
//
//   bench_server_kills [--kills N] [--writers N]   (--help lists the flags)

#include "BenchFlags.h"
#include "tests/server/ChildServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Json = nlohmann::json;
using petalia::server::testing::ChildServer;

constexpr const char* kAction = "/android/flower/item_action_v1.1.php?ran=0.7";
const std::string kItems = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";

struct Writer {
  std::string custno;
  std::string key;
  std::int64_t answered = 0;  ///< the highest experience the server acknowledged
};

Json post(httplib::Client& client, const std::string& flag, const Writer& writer, const Json& value) {
  Json info = {{"flag", flag}, {"ucode", writer.custno}};
  if (!writer.key.empty()) info["ukey"] = writer.key;
  const auto response = client.Post(kAction, httplib::Params{{"myObject", Json{{"info", info}, {"value", value}}.dump()}});
  if (!response || response->status != 200) return Json();
  return Json::parse(response->body, nullptr, false);
}

std::string integrityCheck(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
      result.clear();
      while (sqlite3_step(statement) == SQLITE_ROW) {
        if (!result.empty()) result += "; ";
        result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Flags flags(argc, argv,
                     {"bench_server_kills",
                      "Saves under load into a petalia-server killed and restarted: every answered save must survive.",
                      {{"--kills", "N", "times the server is killed (default 20)"},
                       {"--writers", "N", "clients saving at once (default 8)"}},
                      false,
                      {}});
  int kills = 20;
  int writerCount = 8;
  if (!flags.ok() || !flags.whole("--kills", kills, 1000) || !flags.whole("--writers", writerCount, 256)) return flags.exitCode();
  const auto dir = std::filesystem::temp_directory_path() / ("petalia-kills-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto databaseFile = dir / "petalia.db";
  const std::string database = "sqlite:" + databaseFile.string();
  // Every save counts as a played day at once, so that each answered save raises the experience.
  const auto settings = dir / "settings.json";
  std::ofstream(settings) << R"({"rewards":{"min_day_seconds":0}})";
  const std::vector<std::string> arguments{"--config", settings.string()};
  const auto program = petalia::server::testing::serverProgram();

  std::vector<Writer> writers(static_cast<std::size_t>(writerCount));
  {
    ChildServer child(program, database, dir, arguments);
    httplib::Client client("127.0.0.1", child.port());
    for (int w = 0; w < writerCount; ++w) {
      Writer& writer = writers[static_cast<std::size_t>(w)];
      const std::string device = "kill-device-" + std::to_string(w);
      const Json issued = post(client, "ustate", writer, {{"id", device}});
      writer.custno = issued["info"].value("ucode", "");
      writer.key = issued["info"].value("ukey", "");
      post(client, "init", writer, {{"id", device}});
    }
  }

  std::mt19937 random(12345);
  long lost = 0;
  long unreadable = 0;
  for (int round = 0; round < kills; ++round) {
    ChildServer child(program, database, dir, arguments);
    // What the restarted server holds must cover every acknowledged save.
    {
      httplib::Client client("127.0.0.1", child.port());
      for (Writer& writer : writers) {
        const Json loaded = post(client, "load", writer, Json::object());
        if (!loaded.contains("result") || !loaded["result"].contains("exp")) {
          ++unreadable;
          continue;
        }
        const auto stored = loaded["result"]["exp"].get<std::int64_t>();
        if (stored < writer.answered) lost += writer.answered - stored;
        writer.answered = std::max(writer.answered, stored);
      }
    }
    std::atomic<bool> killed{false};
    std::vector<std::thread> threads;
    for (Writer& writer : writers) {
      threads.emplace_back([&, port = child.port()] {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(2);
        while (!killed) {
          const Json saved = post(client, "save", writer,
                                  {{"seq", writer.answered + 1}, {"level", 1}, {"exp", writer.answered + 1},
                                   {"gold", 3000}, {"daygold", 0},
                                   {"item", kItems}, {"flower", ""}});
          if (saved.is_null() || saved["info"]["errcode"] != "TRUE") break;
          ++writer.answered;
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 400)(random)));
    killed = true;
    child.kill();
    for (auto& thread : threads) thread.join();
  }
  {
    ChildServer child(program, database, dir, arguments);
    httplib::Client client("127.0.0.1", child.port());
    for (Writer& writer : writers) {
      const Json loaded = post(client, "load", writer, Json::object());
      const auto stored = loaded.contains("result") ? loaded["result"].value("exp", std::int64_t{-1}) : -1;
      if (stored < writer.answered) lost += writer.answered - std::max<std::int64_t>(stored, 0);
    }
  }
  long answered = 0;
  for (const Writer& writer : writers) answered += static_cast<long>(writer.answered);
  std::printf("%d SIGKILLs under %d writers: %ld saves answered, %ld lost, %ld players unreadable after a restart; "
              "integrity check: %s\n",
              kills, writerCount, answered, lost, unreadable, integrityCheck(databaseFile).c_str());
  std::filesystem::remove_all(dir);
  return lost == 0 && unreadable == 0 ? 0 : 1;
}
