#pragma once
// What the server does for each request, apart from HTTP: the game actions of the data
// address, the version check and cross-promotion reports of the portal, the click log, the
// push report and profile pictures. Thread-safe: the HTTP layer calls it from many threads.

#include "server/Envelope.h"
#include "server/ServerClock.h"
#include "server/Settings.h"
#include "server/Store.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <variant>

namespace petalia::server {

/// The operator settings in force; replaced as a whole when the file is reloaded.
class SettingsHolder {
 public:
  explicit SettingsHolder(Settings initial) : current_(std::make_shared<const Settings>(std::move(initial))) {}
  [[nodiscard]] std::shared_ptr<const Settings> current() const {
    const std::lock_guard lock(mutex_);
    return current_;
  }
  void replace(Settings next) {
    auto replacement = std::make_shared<const Settings>(std::move(next));
    const std::lock_guard lock(mutex_);
    current_ = std::move(replacement);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Settings> current_;
};

class GameService {
 public:
  /// `store`, `clock` and `settings` must outlive the service. Pictures live under `dataDir`.
  GameService(Store& store, const ServerClock& clock, const SettingsHolder& settings, std::filesystem::path dataDir);

  /// A game action of the data address; `myObject` is the form field's text.
  nlohmann::json gameAction(std::string_view myObject);
  /// The same answer as the text sent to the game; the busiest answers skip building an object.
  std::string gameActionText(std::string_view myObject);
  /// The version check; `portalBase` is prefixed to relative house-ad picture paths.
  nlohmann::json versionCheck(std::string_view myObject, const std::string& portalBase);
  /// A cross-promotion report: logged, and an install or launch reward credited once.
  nlohmann::json crossPromotionReport(std::string_view myObject);
  /// The house-ad and exit-icon click log; false for values it does not accept.
  bool logClick(const std::string& gameCode, const std::string& kind);
  /// The push registration report; false for values it does not accept.
  bool pushReport(const std::string& app, const std::string& registrationId, const std::string& lang,
                  const std::string& active);

  /// Largest profile picture accepted, in bytes.
  static constexpr std::size_t kMostPictureBytes = 256 * 1024;
  /// Stores a profile picture (a JPEG) for an existing player; the answer's errcode says how it went.
  nlohmann::json uploadProfilePicture(const std::string& custno, const std::string& jpeg);
  /// Where a player's profile picture lives under the data folder, for the download path
  /// "/fileupload/android/flower/<bucket>/<custno>.profile_img"; nullopt unless bucket and
  /// customer number are valid and belong together.
  [[nodiscard]] std::optional<std::filesystem::path> profilePicturePath(const std::string& bucket,
                                                                         const std::string& custno) const;
  /// A picture of one of the operator's picture folders ("ad_kesto", "house_ad", "exit_icon"),
  /// only when the settings list its name.
  [[nodiscard]] std::optional<std::filesystem::path> operatorPicturePath(const std::string& folder,
                                                                         const std::string& name) const;

 private:
  using Json = nlohmann::json;
  /// An answer as an object, or already written as text.
  using Answer = std::variant<Json, std::string>;
  Answer answerAction(std::string_view myObject);
  Json actEvents(const Envelope& envelope, const Settings& settings, std::int64_t now);
  Json actAttend(const std::string& custno, const Settings& settings, std::int64_t now);
  Json actUserState(const Envelope& envelope, const Settings& settings, std::int64_t now);
  Json actInit(const std::string& custno, const Envelope& envelope, const Settings& settings, std::int64_t now);
  Answer actLoad(const std::string& custno);
  Json actSave(const std::string& custno, const Envelope& envelope, const Settings& settings, std::int64_t now);
  Json actFlowerSave(const std::string& custno, const Envelope& envelope, std::int64_t now);
  Json actSetNick(const std::string& custno, const Envelope& envelope, std::int64_t now);
  Json actAddSlot(const std::string& custno, const Envelope& envelope, const Settings& settings, std::int64_t now);
  Json actRandPlant(const std::string& custno, const Envelope& envelope, std::int64_t now);
  Json actStrongPlant(const std::string& custno, const Envelope& envelope, std::int64_t now);
  Json actRanking(const std::string& custno, RankBoard board, const Envelope& envelope, const Settings& settings,
                  std::int64_t now);
  Json actInvite(const std::string& custno, const Settings& settings, std::int64_t now);
  Json actRubyInfo(const std::string& custno);
  Json actCharge(const std::string& custno, const Envelope& envelope, std::int64_t now);

  std::string newCustomerNumber();
  /// 16 random hex digits, for names that must not collide.
  std::string randomTag();

  Store& store_;
  const ServerClock& clock_;
  const SettingsHolder& settings_;
  std::filesystem::path dataDir_;
  std::mutex randomMutex_;
  std::mt19937_64 random_;
};

}  // namespace petalia::server
