#pragma once
// Runs the server in-process on a loopback port with a settable clock and a fresh folder,
// and talks to it as the game does: one envelope that keeps the members of earlier requests,
// posted as the form field "myObject" with a "?ran=" query.

#include "server/PostgresStore.h"
#include "server/Server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace petalia::server::testing {

using Json = nlohmann::json;

/// Wednesday 2024-05-01 00:00:00 UTC.
inline constexpr std::int64_t kWednesdayMidnight = 1714521600;

/// The PostgreSQL address of the throwaway cluster, or "" when none was started.
inline std::string postgresUrl() {
  const char* url = std::getenv("PETALIA_TEST_PG_URL");
  return url == nullptr ? std::string() : std::string(url);
}

/// A fresh folder below the system's temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("petalia-server-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

/// The database kinds the suites run against.
enum class Database { Sqlite, Postgres };

inline std::string databaseName(const ::testing::TestParamInfo<Database>& info) {
  return info.param == Database::Sqlite ? "Sqlite" : "Postgres";
}

/// The database address for a kind inside `dir`; "" when PostgreSQL is not available.
/// A PostgreSQL database is emptied first, so every test starts from nothing.
inline std::string databaseAddress(Database kind, const std::filesystem::path& dir) {
  if (kind == Database::Sqlite) return "sqlite:" + (dir / "petalia.db").string();
  const std::string url = postgresUrl();
  if (!url.empty()) PostgresStore::dropSchema(url);
  return url;
}

class RunningServer {
 public:
  /// Starts a server on `database` with `settingsJson` as its settings file ("" for none), read
  /// over `defaultRewards`.
  RunningServer(const std::string& database, const std::filesystem::path& dir, const std::string& settingsJson = "",
                const RewardAmounts& defaultRewards = {}) {
    ServerOptions options;
    options.database = database;
    options.defaultRewards = defaultRewards;
    options.dataDir = dir / "data";
    options.clock = [this] { return now.load(); };
    options.settingsPollMs = 50;
    if (!settingsJson.empty()) {
      options.settingsFile = (dir / "settings.json").string();
      writeFile(options.settingsFile, settingsJson);
    }
    settingsFile = options.settingsFile;
    port = server.start("127.0.0.1", 0, options);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_read_timeout(10);
  }

  std::atomic<std::int64_t> now{kWednesdayMidnight + 12 * 3600};
  Server server;
  int port = 0;
  std::string settingsFile;

  httplib::Client& http() { return *client_; }

  /// Posts raw "myObject" text to `path`; returns the HTTP status and the parsed body.
  std::pair<int, Json> postRaw(const std::string& path, const std::string& myObject) {
    const auto response = client_->Post((path + "?ran=0.42").c_str(), httplib::Params{{"myObject", myObject}});
    if (!response) return {0, Json()};
    return {response->status, Json::parse(response->body, nullptr, false)};
  }

 private:
  std::unique_ptr<httplib::Client> client_;
};

/// The game's side of the conversation: one envelope for the whole run.
class GameClient {
 public:
  explicit GameClient(RunningServer& server) : server_(server) {}

  std::string custno;
  std::string key;  ///< the player key "ustate" issued; sent with every action as the game does
  Json info = Json::object();
  Json value = Json::object();

  /// Sets `flag` and "ucode" and the given `value` members, keeping the rest, and posts the
  /// envelope to the game-action address. A "save" takes the next number of the player's
  /// order as the game gives it, unless `members` names one.
  Json act(const std::string& flag, const Json& members = Json::object()) {
    info["flag"] = flag;
    info["ucode"] = custno;
    info["ukey"] = key;
    if (flag == "save" && !members.contains("seq")) value["seq"] = ++saveSeq;
    for (const auto& [name, member] : members.items()) value[name] = member;
    return resend();
  }

  /// Posts the envelope again as it stands, as the game does after a lost answer.
  Json resend() {
    const auto [status, answer] = server_.postRaw("/android/flower/item_action_v1.1.php", envelopeText());
    EXPECT_EQ(status, 200) << info.value("flag", "");
    return answer;
  }

  std::int64_t saveSeq = 0;  ///< the number of the last save sent

  /// "ustate" for a device, keeping the issued customer number as the game does.
  Json register_(const std::string& deviceId) {
    Json answer = act("ustate", {{"id", deviceId}, {"nick", ""}});
    if (answer["info"].contains("ucode")) custno = answer["info"]["ucode"].get<std::string>();
    if (answer["info"].contains("ukey")) key = answer["info"]["ukey"].get<std::string>();
    return answer;
  }

  /// A new player: "ustate", "init", "load", as the title screen runs them.
  Json startNew(const std::string& deviceId) {
    register_(deviceId);
    act("init", {{"id", deviceId}});
    return act("load");
  }

  [[nodiscard]] std::string envelopeText() const { return Json{{"info", info}, {"value", value}}.dump(); }

 private:
  RunningServer& server_;
};

}  // namespace petalia::server::testing
