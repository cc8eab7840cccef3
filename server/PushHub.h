#pragma once
// The desktop push service's side of the server: registrations for an id, and notices that an
// operator sends, kept for each registration whose push is on until its device asks for them.
// In memory: a device whose id the server forgot registers again. Thread-safe.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace petalia::server {

class PushHub {
 public:
  struct Notice {
    std::int64_t seq = 0;
    std::string title;
    std::string text;
  };
  struct Registration {
    std::string id;
    bool active = false;
    std::size_t waiting = 0;  ///< notices not yet fetched
  };

  static constexpr std::size_t kMostRegistrations = 100000;
  static constexpr std::size_t kMostWaiting = 50;
  static constexpr std::size_t kMostNoticeBytes = 1000;

  /// Whether a notice may be sent: a title, and both within kMostNoticeBytes.
  [[nodiscard]] static bool acceptable(const std::string& title, const std::string& text) {
    return !title.empty() && title.size() <= kMostNoticeBytes && text.size() <= kMostNoticeBytes;
  }

  /// A new registration id (push on); nullopt when the hub is full.
  std::optional<std::string> registerDevice();
  /// The game's report switched push on or off for `id`; false for an id the hub does not know.
  bool setActive(const std::string& id, bool active);
  /// Queues the notice for every registration whose push is on; returns how many got it.
  std::size_t send(const std::string& title, const std::string& text);
  /// The notices of `id` after `after` (those up to it are dropped); nullopt for an unknown id.
  std::optional<std::vector<Notice>> fetch(const std::string& id, std::int64_t after);
  [[nodiscard]] std::vector<Registration> registrations() const;

 private:
  struct Device {
    bool active = true;
    std::deque<Notice> waiting;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Device> devices_;
  std::int64_t nextSeq_ = 1;
};

}  // namespace petalia::server
