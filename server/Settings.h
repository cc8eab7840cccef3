#pragma once
// The operator's settings: what the version check announces, the running events, the house
// ads, cross-promotion apps and exit icons, the starting values of a new shop and the reward
// and price amounts. Read from a JSON file; the game's endpoints never write them.

#include "server/MoneySettings.h"

#include "protocol/Wire.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace petalia::server {

struct EventSetting {
  std::string type;
  std::int64_t startsAt = 0;  ///< Unix seconds, inclusive
  std::int64_t endsAt = 0;    ///< Unix seconds, exclusive
  std::string textKorean;
  std::string textEnglish;
  std::string data;
};

struct StartingValues {
  int level = 1;
  std::int64_t exp = 0;
  std::int64_t gold = 3000;
  std::int64_t ruby = 10;
  int volume1 = 5;
  int volume2 = 6;
  int volume3 = 3;
};

struct RewardAmounts {
  std::int64_t attendRuby = 1;
  std::int64_t attendEventRuby = 2;
  std::int64_t inviteRuby = 3;
  std::int64_t slotRuby = 20;
  std::int64_t slotEventRuby = 10;
  /// Largest day's gold one save may report; a save above it is refused.
  std::int64_t mostDayGold = 5'000'000;
  /// Largest experience one played day may add.
  std::int64_t mostDayExp = 1000;
  /// Least time between two credited days, in seconds: a day lasts 120 s of play, less a
  /// margin for the network. 0 credits every day at once (an embedded server whose
  /// auto-player runs days faster than real time).
  std::int64_t minDaySeconds = 110;
};

struct CrossPromotionApp {
  std::string package;
  std::int64_t installRewardRuby = 0;  ///< 0: no install reward offered
  std::int64_t runRewardRuby = 0;      ///< 0: no launch reward offered
  nlohmann::json announced;            ///< the element as the version check lists it
};

/// The operator's console (served only when petalia-server is given --console).
struct ConsoleSettings {
  /// The operator password's hash, from `petalia-server --hash-password`; empty: no login.
  std::string passwordHash;
  /// How long a login lasts.
  int sessionMinutes = 8 * 60;
  /// Marks the session cookie Secure: set it when the console is reached over HTTPS.
  bool secureCookie = false;
};

struct Settings {
  double latestVersion = 1.0;
  /// Offset of the server's clock from UTC, in minutes: server days and ranking weeks
  /// (Wednesday 00:00) are counted in it.
  int utcOffsetMinutes = 0;
  std::vector<EventSetting> events;
  StartingValues start;
  RewardAmounts rewards;
  std::vector<CrossPromotionApp> crossPromotion;
  bool claimInstallAtOnce = false;
  nlohmann::json houseAds = nlohmann::json::array();
  std::string houseAdPath = protocol::operatorPictureFolder(protocol::picture::kHouseAd);
  int houseAdSeconds = 10;
  double houseAlertProbability = 0.0;
  nlohmann::json exitIcons = nlohmann::json::array();
  double fullBannerProbability = 0.5;
  std::string bannerPosition = "B";
  double admobFullScore = 1.0;
  double tnkFullScore = 0.0;
  bool adsoo = false;
  std::string boardUrl;
  bool boardOpen = false;
  std::string storeUrl = "market://details?id=air.com.kesto.Petalia";
  /// Picture file names that may be served from each picture folder of the data directory.
  std::set<std::string> crossPromotionPictures;
  std::set<std::string> houseAdPictures;
  std::set<std::string> exitIconPictures;
  ConsoleSettings console;
  OfferwallSettings offerwall;
  StandInAdSettings standInAds;
  PushSettings push;

  /// The events whose window holds `now` (Unix seconds), in file order.
  [[nodiscard]] std::vector<const EventSetting*> runningEvents(std::int64_t now) const;
  [[nodiscard]] bool eventRunning(std::string_view type, std::int64_t now) const;
};

/// A picture file name that may become part of a path: 1 to 64 characters of letters,
/// digits, "_" and "-", one ".", and the extension png, jpg or jpeg.
bool isPictureName(std::string_view name);

/// Reads settings from JSON text over `defaults`: members left out keep the value they have
/// there. On failure returns nullopt and puts the reason into `error`.
std::optional<Settings> parseSettings(std::string_view text, Settings defaults, std::string& error);
/// The same over the built-in defaults, with the UTC offset given.
std::optional<Settings> parseSettings(std::string_view text, int defaultUtcOffsetMinutes, std::string& error);

/// Reads a settings file (see parseSettings).
std::optional<Settings> loadSettingsFile(const std::string& path, Settings defaults, std::string& error);
std::optional<Settings> loadSettingsFile(const std::string& path, int defaultUtcOffsetMinutes, std::string& error);

}  // namespace petalia::server
