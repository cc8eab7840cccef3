// The portal's paths, the operator's pictures and settings, and the health check.

#include "GameSettings.h"
#include "ServerHarness.h"

#include "server/Settings.h"
#include "server/Store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <thread>

namespace petalia::server::testing {
namespace {

const Json kOperatorSettings = Json::parse(R"({
  "version": 1.5,
  "utc_offset_minutes": 540,
  "house_ads": {"path": "/upload/house_ad/", "time": 7, "alert_prob": 0.25,
                "list": [{"code": "M0007", "score": 3, "url": "market://details?id=com.example.shop",
                          "img": "shop.png", "title": "꽃가게 <특가>", "title_e": "Shop & more"}]},
  "cross_promotion": {"install_click": true,
                      "apps": [{"package_name": "com.example.farm", "install_reward_ruby": 5, "run_reward_ruby": 2,
                                "offered_abroad": true, "img_big": "farm_big.png", "img_big_en": "",
                                "img_run_big": "farm_run.png", "install_link": ""}]},
  "exit_icons": [{"img": "icon_farm.png", "code": "M0008", "url": "market://details?id=com.example.farm"}],
  "ads": {"full_banner_prob": 0.3, "banner_pos": "T", "admob_full_score": 1, "tnk_full_score": 3, "adsoo": true},
  "board": {"url": "https://board.example/petalia", "open": true},
  "store_url": "market://details?id=air.com.kesto.Petalia"
})");

/// What is written to std::cerr while this lives (the settings watcher reports there), kept
/// for the test; the server's threads may write at the same time as the test reads.
class CapturedErrors {
 public:
  CapturedErrors() : previous_(std::cerr.rdbuf(&buffer_)) {}
  ~CapturedErrors() { std::cerr.rdbuf(previous_); }
  CapturedErrors(const CapturedErrors&) = delete;
  CapturedErrors& operator=(const CapturedErrors&) = delete;

  /// Whether `text` is written within a few seconds.
  [[nodiscard]] bool waitFor(const std::string& text) const {
    for (int attempt = 0; attempt < 500 && !buffer_.holds(text); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return buffer_.holds(text);
  }

 private:
  class Buffer : public std::streambuf {
   public:
    [[nodiscard]] bool holds(const std::string& text) const {
      const std::lock_guard lock(mutex_);
      return text_.find(text) != std::string::npos;
    }

   protected:
    int overflow(int c) override {
      if (c == traits_type::eof()) return traits_type::not_eof(c);
      const std::lock_guard lock(mutex_);
      text_ += static_cast<char>(c);
      return c;
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
      const std::lock_guard lock(mutex_);
      text_.append(bytes, static_cast<std::size_t>(count));
      return count;
    }

   private:
    mutable std::mutex mutex_;
    std::string text_;
  };
  Buffer buffer_;
  std::streambuf* previous_;
};

class PortalTest : public ::testing::Test {
 protected:
  PortalTest() : server_("sqlite:" + (dir_.path() / "petalia.db").string(), dir_.path(), kOperatorSettings.dump()) {}

  Json versionCheck() {
    return server_.postRaw("/minigame/game_action6.php", R"({"info":{"flag":"verchk","gid":"M0012"},"value":{}})").second["result"];
  }
  Json report(const std::string& flag, const std::string& deviceId, const std::string& package) {
    const Json envelope = {{"info",
                            {{"flag", flag}, {"uid", deviceId}, {"appid", "air.com.kesto.Petalia"}, {"adid", ""},
                             {"gcode", "M0012"}, {"reward_type", 1}, {"reward_code", 1}, {"reward_app", package}}}};
    return server_.postRaw("/minigame/adkesto_action.php", envelope.dump()).second;
  }
  int status(const std::string& path) {
    const auto response = server_.http().Get(path.c_str());
    return response ? response->status : 0;
  }

  TempDir dir_;
  RunningServer server_;
};

TEST_F(PortalTest, TheVersionCheckAnnouncesTheOperatorsSettings) {
  const Json result = versionCheck();
  EXPECT_DOUBLE_EQ(result["version"].get<double>(), 1.5);
  EXPECT_EQ(result["housead_path"], "http://127.0.0.1:" + std::to_string(server_.port) + "/upload/house_ad/");
  EXPECT_EQ(result["housead_time"], 7);
  EXPECT_DOUBLE_EQ(result["housealert_prob"].get<double>(), 0.25);
  EXPECT_EQ(result["housead_list"][0]["score"], 3);
  EXPECT_EQ(result["housead_list"][0]["img"], "shop.png");
  EXPECT_EQ(result["install_applist"][0]["package_name"], "com.example.farm");
  EXPECT_EQ(result["install_applist"][0]["install_reward"], "Y");
  EXPECT_EQ(result["install_applist"][0]["enActiveYN"], "Y");
  EXPECT_EQ(result["install_click"], "TRUE");
  EXPECT_EQ(result["admob_exit_house"][0]["thumbnail"], "/upload/exit_icon/icon_farm.png");
  EXPECT_EQ(result["banner_pos"], "T");
  EXPECT_EQ(result["tnk_full_score"], 3);
  EXPECT_EQ(result["board_url"], "https://board.example/petalia");
  EXPECT_EQ(result["board_open"], "true");
  EXPECT_EQ(result["adsoo"], "true");
}

TEST_F(PortalTest, CreditsAPromotedAppsRewardOncePerPlayerFoundByDevice) {
  GameClient game(server_);
  game.startNew("device-1");
  EXPECT_EQ(report("adkesto_view", "device-1", "com.example.farm")["info"]["errcode"], "TRUE");
  EXPECT_EQ(report("install_click", "device-1", "com.example.farm")["info"]["errcode"], "TRUE");
  const Json first = report("install_reward", "device-1", "com.example.farm");
  EXPECT_EQ(first["info"]["errcode"], "TRUE");
  EXPECT_EQ(first["result"]["ruby"], 15);
  EXPECT_EQ(report("install_reward", "device-1", "com.example.farm")["info"]["errcode"], "ALREADY");
  EXPECT_EQ(report("run_reward", "device-1", "com.example.farm")["result"]["ruby"], 17);
  EXPECT_EQ(report("install_reward", "device-1", "com.example.other")["info"]["errcode"], "NO_REWARD");
  EXPECT_EQ(report("install_reward", "device-9", "com.example.farm")["info"]["errcode"], "NO_PLAYER");
  EXPECT_EQ(report("free_rubies", "device-1", "com.example.farm")["info"]["errcode"], "BAD_REQUEST");
  EXPECT_EQ(report("install_reward", "device-1", "../farm")["info"]["errcode"], "BAD_REQUEST");
  EXPECT_EQ(game.act("rubyinfo")["result"]["ruby"], 17);

  // Each reward is booked with its ledger row, like every other change of a balance.
  const auto ledger = openStore("sqlite:" + (dir_.path() / "petalia.db").string())->ledgerOf(game.custno);
  std::vector<std::string> rows;
  for (const LedgerEntry& entry : ledger) {
    rows.push_back(entry.action + " " + entry.currency + " " + std::to_string(entry.amount) + " " +
                   std::to_string(entry.balanceAfter));
  }
  EXPECT_THAT(rows, ::testing::ElementsAre("init gold 3000 3000", "init ruby 10 10", "install_reward ruby 5 15",
                                           "run_reward ruby 2 17"));
}

TEST_F(PortalTest, TakesClickLogsAndPushReportsAndRefusesOddValues) {
  EXPECT_EQ(status("/minigame/house_icon_log.php?gid=M0007&c_type=banner&ran=0.3"), 200);
  EXPECT_EQ(status("/minigame/house_icon_log.php?gid=M0007&c_type=popup&ran=0.3"), 400);
  EXPECT_EQ(status("/minigame/house_icon_log.php?gid=M%2700&c_type=icon"), 400);
  EXPECT_EQ(status("/and_gcm/inputUser.php?app=flower&regId=APA91b-x_y:z&LANG=ko&active=Y"), 200);
  EXPECT_EQ(status("/and_gcm/inputUser.php?app=flower&regId=APA91b&LANG=en&active=N"), 200);
  EXPECT_EQ(status("/and_gcm/inputUser.php?app=flower&regId=a%20b&LANG=en&active=N"), 400);
  EXPECT_EQ(status("/and_gcm/inputUser.php?app=other&regId=APA91b&LANG=en&active=Y"), 400);
}

TEST_F(PortalTest, ServesOnlyPicturesTheSettingsName) {
  writeFile(dir_.path() / "data/upload/house_ad/shop.png", "png-bytes");
  writeFile(dir_.path() / "data/upload/ad_kesto/farm_big.png", "big-bytes");
  writeFile(dir_.path() / "data/upload/ad_kesto/unlisted.png", "secret");
  const auto shop = server_.http().Get("/upload/house_ad/shop.png");
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->body, "png-bytes");
  EXPECT_EQ(shop->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(status("/upload/ad_kesto/farm_big.png"), 200);
  EXPECT_EQ(status("/upload/ad_kesto/unlisted.png"), 404);
  EXPECT_EQ(status("/upload/house_ad/farm_big.png"), 404);  // listed, but for another folder
  EXPECT_EQ(status("/upload/exit_icon/icon_farm.png"), 404);  // listed, not on disk
  EXPECT_EQ(status("/upload/house_ad/..%2F..%2Fpetalia.db"), 404);
  EXPECT_EQ(status("/upload/settings/shop.png"), 404);
}

TEST_F(PortalTest, TheInvitationLinkAndThePortalPage) {
  const auto link = server_.http().Get("/gamelink.php?gid=M0012");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->status, 302);
  EXPECT_EQ(link->get_header_value("Location"), "market://details?id=air.com.kesto.Petalia");
  const auto korean = server_.http().Get("/?LANG=ko");
  ASSERT_TRUE(korean);
  EXPECT_NE(korean->body.find("꽃가게 &lt;특가&gt;"), std::string::npos);
  const auto english = server_.http().Get("/?LANG=en");
  ASSERT_TRUE(english);
  EXPECT_NE(english->body.find("Shop &amp; more"), std::string::npos);
}

TEST_F(PortalTest, ReloadsChangedSettingsAndKeepsTheOldOnesWhenTheNewAreBroken) {
  // Each rewrite is dated a second after the last, so the watcher sees it whatever the file
  // system's clock granularity.
  auto writtenAt = std::filesystem::last_write_time(server_.settingsFile);
  const auto rewrite = [&](const std::string& text) {
    writeFile(server_.settingsFile, text);
    writtenAt += std::chrono::seconds(1);
    std::filesystem::last_write_time(server_.settingsFile, writtenAt);
  };
  Json changed = kOperatorSettings;
  changed["version"] = 2.0;
  const auto waitForVersion = [&](double expected) {
    for (int attempt = 0; attempt < 100 && versionCheck()["version"].get<double>() != expected; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return versionCheck()["version"].get<double>();
  };
  rewrite(changed.dump());
  EXPECT_DOUBLE_EQ(waitForVersion(2.0), 2.0);

  {
    const CapturedErrors errors;
    rewrite(R"({"version": "three"})");
    // The watcher says so once it has read the broken file and kept what it had.
    EXPECT_TRUE(errors.waitFor("settings not reloaded"));
  }
  EXPECT_DOUBLE_EQ(versionCheck()["version"].get<double>(), 2.0);
  std::string error;
  EXPECT_FALSE(server_.server.reloadSettings(error));
  EXPECT_NE(error.find("version"), std::string::npos);
  EXPECT_DOUBLE_EQ(versionCheck()["version"].get<double>(), 2.0);
}

TEST_F(PortalTest, HealthFollowsTheStore) {
  EXPECT_EQ(status("/health"), 200);
  // Another hand breaks the database under the running server.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir_.path() / "petalia.db").string().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "DROP TABLE schema_version", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(status("/health"), 503);
}

TEST(SettingsTest, RefusesSettingsThatCouldNotBeServedSafely) {
  const struct {
    const char* what;
    Json settings;
  } cases[] = {
      {"a picture path", {{"house_ads", {{"list", {{{"code", "M1"}, {"img", "../../etc/passwd"}}}}}}}},
      {"a picture of another type", {{"exit_icons", {{{"code", "M1"}, {"url", ""}, {"img", "run.sh"}}}}}},
      {"an event that ends before it starts", {{"events", {{{"type", "notice"}, {"start", 100}, {"end", 50}}}}}},
      {"a date that is not one", {{"events", {{{"type", "notice"}, {"start", "2024-13-01 00:00"}, {"end", 50}}}}}},
      {"a negative reward", {{"rewards", {{"attend_ruby", -1}}}}},
      {"a probability above one", {{"house_ads", {{"alert_prob", 1.5}}}}},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseSettings(c.settings.dump(), 0, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  // A number no type holds is refused, not thrown at the reader (found by the fuzzer).
  EXPECT_FALSE(parseSettings(R"({"version": 1E0555555555555555555555})", 0, error));
  EXPECT_EQ(error, "settings: a number too large to read");
  const auto dated = parseSettings(
      R"({"utc_offset_minutes": 540, "events": [{"type": "notice", "start": "2024-05-01 09:00", "end": 1714608000}]})", 0,
      error);
  ASSERT_TRUE(dated) << error;
  EXPECT_EQ(dated->events[0].startsAt, kWednesdayMidnight);  // 09:00 in UTC+9
  EXPECT_TRUE(dated->eventRunning("notice", kWednesdayMidnight));
  EXPECT_FALSE(dated->eventRunning("notice", 1714608000));
}

TEST(SettingsTest, TheSampleSettingsAreValid) {
  std::string error;
  const auto sample = loadSettingsFile(std::string(PETALIA_SOURCE_DIR) + "/server/sample/settings.json", 0, error);
  ASSERT_TRUE(sample) << error;
  std::set<std::string> types;
  for (const EventSetting& event : sample->events) types.insert(event.type);
  EXPECT_EQ(types, (std::set<std::string>{"notice", "check", "attend2", "addSlot", "inviteEvt", "boardEvt"}));
  EXPECT_EQ(sample->utcOffsetMinutes, 540);
}

}  // namespace
}  // namespace petalia::server::testing
