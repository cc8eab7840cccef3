#pragma once
// What the server does for each request, apart from HTTP: the game actions of the data
// address, the version check and cross-promotion reports of the portal, the click log, the
// push report and profile pictures. Thread-safe: the HTTP layer calls it from many threads.

#include "catalogue/PlantShop.h"
#include "server/Envelope.h"
#include "server/PlayerKeys.h"
#include "server/ServerClock.h"
#include "server/Settings.h"
#include "server/Store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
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
  /// Adoptions and strengthenings draw from `draw` (a whole number from 1 to the argument);
  /// empty: the service's own random numbers. Those (new customer numbers, draws, file names)
  /// start from `seed` when one is given, so that a seeded run repeats itself; else from the
  /// system's entropy.
  GameService(Store& store, const ServerClock& clock, const SettingsHolder& settings, std::filesystem::path dataDir,
              catalogue::WholeNumber draw = {}, std::optional<std::uint64_t> seed = {});

  /// A game action of the data address; `myObject` is the form field's text and
  /// `clientAddress` the peer's address, which wrong player keys are counted by.
  nlohmann::json gameAction(std::string_view myObject, const std::string& clientAddress);
  /// The same answer as the text sent to the game; the busiest answers skip building an object.
  std::string gameActionText(std::string_view myObject, const std::string& clientAddress);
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
  /// Stores a profile picture (a JPEG) for the player whose key `key` is; the answer's errcode
  /// says how it went.
  nlohmann::json uploadProfilePicture(const std::string& custno, const std::string& key, const std::string& jpeg,
                                      const std::string& clientAddress);
  /// Where a player's profile picture lives under the data folder, for the download path
  /// "/fileupload/android/flower/<bucket>/<custno>.profile_img"; nullopt unless bucket and
  /// customer number are valid and belong together.
  [[nodiscard]] std::optional<std::filesystem::path> profilePicturePath(const std::string& bucket,
                                                                         const std::string& custno) const;
  /// A picture of one of the operator's picture folders ("ad_kesto", "house_ad", "exit_icon"),
  /// only when the settings list its name.
  [[nodiscard]] std::optional<std::filesystem::path> operatorPicturePath(const std::string& folder,
                                                                         const std::string& name) const;

  /// Wrong keys one client address may present within kRefusalWindowSeconds.
  static constexpr int kMostKeyRefusals = 10;
  static constexpr std::int64_t kRefusalWindowSeconds = 60;

 private:
  using Json = nlohmann::json;
  /// An answer as an object, or already written as text.
  using Answer = std::variant<Json, std::string>;
  /// Who an action is addressed to, and the key it came with.
  struct Caller {
    std::string custno;
    std::optional<std::string> key;
    const std::string& clientAddress;
  };
  Answer answerAction(std::string_view myObject, const std::string& clientAddress);
  Json actEvents(const Envelope& envelope, const Settings& settings, std::int64_t now);
  Json actUserState(const Envelope& envelope, const Settings& settings, std::int64_t now);
  Json actAttend(const Caller& caller, const Settings& settings, std::int64_t now);
  Json actInit(const Caller& caller, const Envelope& envelope, const Settings& settings, std::int64_t now);
  Answer actLoad(const Caller& caller, const Settings& settings, std::int64_t now);
  Json actSave(const Caller& caller, const Envelope& envelope, const Settings& settings, std::int64_t now);
  Json actFlowerSave(const Caller& caller, const Envelope& envelope, std::int64_t now);
  Json actSetNick(const Caller& caller, const Envelope& envelope, std::int64_t now);
  Json actAddSlot(const Caller& caller, const Envelope& envelope, const Settings& settings, std::int64_t now);
  Json actRandPlant(const Caller& caller, const Envelope& envelope, std::int64_t now);
  Json actStrongPlant(const Caller& caller, const Envelope& envelope, std::int64_t now);
  Json actRanking(const Caller& caller, RankBoard board, const Envelope& envelope, const Settings& settings,
                  std::int64_t now);
  Json actInvite(const Caller& caller, const Settings& settings, std::int64_t now);
  Json actRubyInfo(const Caller& caller, std::int64_t now);
  Json actCharge(const Caller& caller, const Envelope& envelope, std::int64_t now);

  /// The stored player when the caller's key is right; otherwise the refusal to answer
  /// (NO_PLAYER or BAD_KEY, the latter counted against the caller's address).
  std::variant<PlayerRecord, const char*> keyedPlayer(const Caller& caller, std::int64_t now);
  /// A refusal of a request whose members do not check out, with the balances the server holds
  /// (when the caller's key is right) so that the game shows the truth.
  Json refuseRequest(const Caller& caller, std::int64_t now);
  /// Counts a BAD_KEY answer against the caller's address.
  void noteRefusal(const Caller& caller, const char* code, std::int64_t now);

  std::string newCustomerNumber();
  /// 16 random hex digits, for names that must not collide.
  std::string randomTag();
  /// A whole number from 1 to `most`, from the drawing source.
  int drawWholeNumber(int most);

  Store& store_;
  const ServerClock& clock_;
  const SettingsHolder& settings_;
  std::filesystem::path dataDir_;
  catalogue::WholeNumber draw_;
  RefusalLimiter refusals_{kMostKeyRefusals, kRefusalWindowSeconds};
  std::mutex randomMutex_;
  std::mt19937_64 random_;
};

}  // namespace petalia::server
