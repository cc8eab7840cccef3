#pragma once
// The operator's console: plain HTML pages behind the operator's password. It edits the
// events, notices and house ads of the settings file, looks players up with their ledger,
// grants or takes back rubies with a reason, and shows the rankings, the health and the
// traffic of the last minute. Every form carries the session's token; every text is escaped.

#include "server/GameService.h"
#include "server/ServerClock.h"
#include "server/Store.h"
#include "server/console/ConsoleHttp.h"
#include "server/console/ConsoleSessions.h"
#include "server/console/SettingsEditor.h"

#include <cstdint>
#include <functional>
#include <string>

namespace petalia::server {
class Offerwall;
class PushHub;
}  // namespace petalia::server

namespace petalia::server::console {

/// The game address's traffic of the last minute, as the HTTP layer counts it.
struct TrafficFigures {
  std::uint64_t requests = 0;
  std::uint64_t clientErrors = 0;  ///< answers 400-499
  std::uint64_t serverErrors = 0;  ///< answers 500-599
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  std::size_t openConnections = 0;
};

struct ConsoleServices {
  Store& store;
  /// The game's clock: ledger rows and ranking weeks are counted in it.
  const ServerClock& clock;
  const SettingsHolder& settings;
  SettingsEditor& editor;
  /// Empty: no figures to show.
  std::function<TrafficFigures()> traffic;
  /// Unix seconds for sessions and login limits; empty: the system clock.
  std::function<std::int64_t()> wallClock;
};

/// Why a change of a player's rubies did or did not happen.
enum class RubyChange { Done, NoPlayer, Short, AlreadyDone, Refused };

/// Adds `amount` rubies (negative: takes them back) with a ledger row whose action is
/// "console: " + `reason`. `formNonce` makes a form sent twice count once.
RubyChange changeRubies(Store& store, const std::string& custno, std::int64_t amount, const std::string& reason,
                        const std::string& formNonce, std::int64_t now, std::int64_t& rubiesAfter);

class Console {
 public:
  static constexpr const char* kSessionCookie = "petalia_console";
  static constexpr const char* kLanguageCookie = "petalia_console_lang";
  /// Largest body of a console form.
  static constexpr std::size_t kMostBodyBytes = 256 * 1024;
  /// Most ruby change per form, either way.
  static constexpr std::int64_t kMostRubyChange = 100'000;

  explicit Console(ConsoleServices services);

  ConsoleResponse handle(const ConsoleRequest& request);
  /// The offerwall (its secret) and the desktop push service (registrations and notices);
  /// without them their pages say so.
  void setMoney(Offerwall* offerwall, PushHub* push) {
    offerwall_ = offerwall;
    push_ = push;
  }

 private:
  struct Page;
  ConsoleResponse route(const ConsoleRequest& request, Page& page);
  ConsoleResponse login(const ConsoleRequest& request, Page& page);
  ConsoleResponse overview(Page& page);
  ConsoleResponse players(const ConsoleRequest& request, Page& page);
  ConsoleResponse changePlayerRubies(const ConsoleRequest& request, Page& page);
  ConsoleResponse rankings(Page& page);
  ConsoleResponse memberEditor(const ConsoleRequest& request, Page& page, const std::string& member);
  ConsoleResponse notices(const ConsoleRequest& request, Page& page);
  ConsoleResponse offerwallSecret(const ConsoleRequest& request, Page& page);
  ConsoleResponse pushNotices(const ConsoleRequest& request, Page& page);
  static std::string describe(const Page& page, const EditError& error);
  std::int64_t wallNow() const;

  ConsoleServices services_;
  ConsoleSessions sessions_;
  LoginThrottle throttle_;
  std::mutex hashMutex_;
  std::string hashInForce_;  ///< sessions end when the password's hash changes
  Offerwall* offerwall_ = nullptr;
  PushHub* push_ = nullptr;
};

}  // namespace petalia::server::console
