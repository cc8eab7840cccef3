#pragma once
// Server time: Unix seconds from an injectable source, and the calendar the server counts
// in (days and ranking weeks in the operator's UTC offset).

#include <cstdint>
#include <functional>

namespace petalia::server {

class ServerClock {
 public:
  using Source = std::function<std::int64_t()>;

  /// Reads the system clock.
  ServerClock();
  /// Reads `source` (Unix seconds); tests pass a settable clock.
  explicit ServerClock(Source source);

  /// Unix seconds now.
  [[nodiscard]] std::int64_t now() const { return source_(); }

  /// The server day a moment falls on: whole days since 1970-01-01 on the server's clock.
  static std::int64_t serverDay(std::int64_t unixSeconds, int utcOffsetMinutes);
  /// Start (Unix seconds) of the ranking week holding a moment: the latest Wednesday 00:00
  /// on the server's clock at or before it.
  static std::int64_t weekStart(std::int64_t unixSeconds, int utcOffsetMinutes);
  /// Unix seconds of a date and time on the server's clock.
  static std::int64_t unixFromServerDate(int year, int month, int day, int hour, int minute, int second,
                                         int utcOffsetMinutes);
  /// The offset from UTC of this machine's local time now, in minutes.
  static int localUtcOffsetMinutes();

 private:
  Source source_;
};

}  // namespace petalia::server
