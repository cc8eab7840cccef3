/*
 * Throttles repeated error lines: under the mutex, write looks up when the same text was last
 * written and either counts it or passes it to the sink.
 */
#include "server/ErrorLog.h"

#include <iostream>

namespace petalia::server {

void ErrorLog::write(const std::string& line) {
  std::string written;
  {
    const std::lock_guard lock(mutex_);
    const auto now = clock_();
    const auto found = seen_.find(line);
    // Repeats do not move writtenAt: after a write at 0 s, those at 0.4 and 0.8 s are counted, and
    // one at 1.2 s reports 2 more.
    if (found != seen_.end() && now - found->second.writtenAt < std::chrono::seconds(1)) {
      ++found->second.heldBack;
      return;
    }
    written = line;
    if (found != seen_.end() && found->second.heldBack > 0) {
      written += " (and " + std::to_string(found->second.heldBack) + " more like it in the second before)";
    }
    // Clearing also drops the counts still held back.
    if (found == seen_.end() && seen_.size() >= kMostLines) seen_.clear();
    seen_[line] = Seen{now, 0};
  }
  // Runs after the lock is released, so a slow sink does not block other writers.
  sink_(written);
}

ErrorLog& errorLog() {
  static ErrorLog log([] { return std::chrono::steady_clock::now(); },
                      [](const std::string& line) { std::cerr << line << '\n'; });
  return log;
}

}  // namespace petalia::server
