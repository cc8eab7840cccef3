#pragma once
// The server's error lines on standard error, each the same line at most once a second: a
// failure that repeats (a full disk fails every request) writes one line a second with how many
// like it were held back, instead of thousands.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace petalia::server {

class ErrorLog {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Sink = std::function<void(const std::string& line)>;

  ErrorLog(Clock clock, Sink sink) : clock_(std::move(clock)), sink_(std::move(sink)) {}

  /// Writes `line`, unless the same line was written less than a second ago: then it is
  /// counted, and the count goes with the next one written.
  void write(const std::string& line);

 private:
  struct Seen {
    std::chrono::steady_clock::time_point writtenAt;
    std::uint64_t heldBack = 0;
  };
  /// Distinct lines remembered at most; beyond it the old ones are forgotten.
  static constexpr std::size_t kMostLines = 1000;

  Clock clock_;
  Sink sink_;
  std::mutex mutex_;
  std::unordered_map<std::string, Seen> seen_;
};

/// The process's error log, writing to standard error.
ErrorLog& errorLog();

}  // namespace petalia::server
