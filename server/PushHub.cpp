/*
 * Queues operator notices in memory for each registered device until the device collects them.
 * send numbers a notice and copies it to each active device's queue, and fetch both acknowledges
 * and reads. One mutex guards the devices and the counter.
 */
#include "server/PushHub.h"

#include "server/PlayerKeys.h"

namespace petalia::server {

std::optional<std::string> PushHub::registerDevice() {
  std::string id = "desk-" + newPlayerKey().substr(0, 32);
  const std::lock_guard lock(mutex_);
  if (devices_.size() >= kMostRegistrations) return std::nullopt;
  devices_[id] = Device{};
  return id;
}

bool PushHub::setActive(const std::string& id, bool active) {
  const std::lock_guard lock(mutex_);
  const auto it = devices_.find(id);
  if (it == devices_.end()) return false;
  it->second.active = active;
  // Switching off discards notices not yet fetched, so switching on again starts with an empty
  // queue.
  if (!active) it->second.waiting.clear();
  return true;
}

std::size_t PushHub::send(const std::string& title, const std::string& text) {
  const std::lock_guard lock(mutex_);
  const Notice notice{nextSeq_++, title, text};
  std::size_t reached = 0;
  for (auto& [id, device] : devices_) {
    if (!device.active) continue;
    device.waiting.push_back(notice);
    while (device.waiting.size() > kMostWaiting) device.waiting.pop_front();
    ++reached;
  }
  return reached;
}

// Notices returned stay queued until a later call acknowledges them, so a lost reply can be
// repeated. With 4, 5 and 6 waiting, after = 5 drops 4 and 5 and returns 6.
std::optional<std::vector<PushHub::Notice>> PushHub::fetch(const std::string& id, std::int64_t after) {
  const std::lock_guard lock(mutex_);
  const auto it = devices_.find(id);
  if (it == devices_.end()) return std::nullopt;
  auto& waiting = it->second.waiting;
  while (!waiting.empty() && waiting.front().seq <= after) waiting.pop_front();
  return std::vector<Notice>(waiting.begin(), waiting.end());
}

std::vector<PushHub::Registration> PushHub::registrations() const {
  const std::lock_guard lock(mutex_);
  std::vector<Registration> list;
  for (const auto& [id, device] : devices_) list.push_back({id, device.active, device.waiting.size()});
  return list;
}

}  // namespace petalia::server
