#include "server/console/ConsoleSessions.h"

#include "server/console/PasswordHash.h"

#include <algorithm>
#include <utility>

namespace petalia::server::console {

ConsoleSession ConsoleSessions::open(std::int64_t now) {
  ConsoleSession session{randomHex(32), randomHex(32), 0, {}};
  const std::lock_guard lock(mutex_);
  session.expiresAt = now + lifetimeSeconds_;
  std::erase_if(sessions_, [now](const auto& entry) { return entry.second.expiresAt <= now; });
  if (sessions_.size() >= kMostSessions) {
    const auto oldest = std::min_element(sessions_.begin(), sessions_.end(), [](const auto& a, const auto& b) {
      return a.second.expiresAt < b.second.expiresAt;
    });
    sessions_.erase(oldest);
  }
  sessions_.emplace(session.id, session);
  return session;
}

std::optional<ConsoleSession> ConsoleSessions::find(const std::string& id, std::int64_t now) {
  const std::lock_guard lock(mutex_);
  const auto found = sessions_.find(id);
  if (found == sessions_.end()) return std::nullopt;
  if (found->second.expiresAt <= now) {
    sessions_.erase(found);
    return std::nullopt;
  }
  return found->second;
}

void ConsoleSessions::close(const std::string& id) {
  const std::lock_guard lock(mutex_);
  sessions_.erase(id);
}

void ConsoleSessions::setFlash(const std::string& id, std::string message) {
  const std::lock_guard lock(mutex_);
  const auto found = sessions_.find(id);
  if (found != sessions_.end()) found->second.flash = std::move(message);
}

std::string ConsoleSessions::takeFlash(const std::string& id) {
  const std::lock_guard lock(mutex_);
  const auto found = sessions_.find(id);
  if (found == sessions_.end()) return {};
  return std::exchange(found->second.flash, std::string());
}

void ConsoleSessions::closeAll() {
  const std::lock_guard lock(mutex_);
  sessions_.clear();
}

void ConsoleSessions::setLifetime(std::int64_t seconds) {
  const std::lock_guard lock(mutex_);
  lifetimeSeconds_ = seconds;
}

void LoginThrottle::forgetOld(std::int64_t now) {
  const std::int64_t oldest = now - kWindowSeconds;
  while (!allFailures_.empty() && allFailures_.front() <= oldest) allFailures_.pop_front();
  for (auto it = failures_.begin(); it != failures_.end();) {
    auto& times = it->second;
    while (!times.empty() && times.front() <= oldest) times.pop_front();
    it = times.empty() ? failures_.erase(it) : std::next(it);
  }
}

std::int64_t LoginThrottle::beginTry(const std::string& address, std::int64_t now) {
  const std::lock_guard lock(mutex_);
  forgetOld(now);
  std::int64_t wait = 0;
  if (static_cast<int>(allFailures_.size()) >= kFailuresInAll) wait = allFailures_.front() + kWindowSeconds - now;
  const auto found = failures_.find(address);
  if (found != failures_.end() && static_cast<int>(found->second.size()) >= kFailuresPerAddress) {
    wait = std::max(wait, found->second.front() + kWindowSeconds - now);
  }
  if (wait > 0) return wait;
  failures_[address].push_back(now);
  allFailures_.push_back(now);
  return 0;
}

void LoginThrottle::succeeded(const std::string& address, std::int64_t at) {
  const std::lock_guard lock(mutex_);
  failures_.erase(address);
  const auto counted = std::find(allFailures_.rbegin(), allFailures_.rend(), at);
  if (counted != allFailures_.rend()) allFailures_.erase(std::next(counted).base());
}

}  // namespace petalia::server::console
