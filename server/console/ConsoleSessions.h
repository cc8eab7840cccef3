#pragma once
// Who is logged in to the console, and how often a login may fail. Thread-safe.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace petalia::server::console {

struct ConsoleSession {
  std::string id;         ///< the cookie's value: 32 random bytes as hex
  std::string csrfToken;  ///< sent back with every form; 32 random bytes as hex
  std::int64_t expiresAt = 0;
  std::string flash;  ///< a message for the next page shown, e.g. after a redirect
};

class ConsoleSessions {
 public:
  /// At most this many sessions at once; a new login beyond it ends the oldest.
  static constexpr std::size_t kMostSessions = 32;

  explicit ConsoleSessions(std::int64_t lifetimeSeconds) : lifetimeSeconds_(lifetimeSeconds) {}

  ConsoleSession open(std::int64_t now);
  /// The live session of a cookie value; nullopt for an unknown or expired one.
  std::optional<ConsoleSession> find(const std::string& id, std::int64_t now);
  void close(const std::string& id);
  /// Keeps `message` for the session's next page.
  void setFlash(const std::string& id, std::string message);
  /// The kept message, once.
  std::string takeFlash(const std::string& id);
  /// Ends every session, e.g. when the password changes.
  void closeAll();
  void setLifetime(std::int64_t seconds);

 private:
  std::mutex mutex_;
  std::int64_t lifetimeSeconds_;
  std::map<std::string, ConsoleSession> sessions_;
};

/// Failed logins per address within a sliding window; an address at its limit is refused
/// before its password is even checked, and so is everyone once all addresses together
/// reach theirs, so that guessing from many addresses is slow too. A try counts as failed from
/// the moment it is let through, so that tries sent at once cannot all pass the limit.
class LoginThrottle {
 public:
  static constexpr int kFailuresPerAddress = 5;
  static constexpr int kFailuresInAll = 30;
  static constexpr std::int64_t kWindowSeconds = 600;

  /// Lets a try of `address` through and counts it, in one step: 0 when it may check its
  /// password now; otherwise the seconds until it may try again, and nothing is counted.
  std::int64_t beginTry(const std::string& address, std::int64_t now);
  /// The try begun at `at` was right: the address's failures are forgotten and the try no
  /// longer counts among all addresses' failures.
  void succeeded(const std::string& address, std::int64_t at);

 private:
  void forgetOld(std::int64_t now);
  std::mutex mutex_;
  std::map<std::string, std::deque<std::int64_t>> failures_;
  std::deque<std::int64_t> allFailures_;
};

}  // namespace petalia::server::console
