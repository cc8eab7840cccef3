/*
 * Converts between Unix seconds and the calendar of a clock that runs a given number of minutes
 * off UTC. Day and week counting add that offset before dividing into whole days, and a result
 * that is a moment has it taken off again.
 */
#include "server/ServerClock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace petalia::server {
namespace {

constexpr std::int64_t kDay = 86400;

// Rounds towards minus infinity, where plain division rounds towards zero: -1 / 86400 is 0, yet
// the second before 1970 belongs to day -1.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  // The year counts from March, so that a leap day comes last: 1 March gives 0 and 1 January gives
  // 306.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

ServerClock::ServerClock()
    : source_([] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
      }) {}

ServerClock::ServerClock(Source source) : source_(std::move(source)) {}

std::int64_t ServerClock::serverDay(std::int64_t unixSeconds, int utcOffsetMinutes) {
  return floorDiv(unixSeconds + std::int64_t{utcOffsetMinutes} * 60, kDay);
}

std::int64_t ServerClock::weekStart(std::int64_t unixSeconds, int utcOffsetMinutes) {
  const std::int64_t day = serverDay(unixSeconds, utcOffsetMinutes);
  // 1970-01-01 was a Thursday (weekday 4, Sunday 0); weeks start on Wednesday (3).
  const std::int64_t weekday = ((day + 4) % 7 + 7) % 7;
  // Adding 7 keeps the remainder from going negative: Tuesday (2) gives 6, Wednesday 0, Thursday
  // (4) 1.
  const std::int64_t daysSinceWednesday = (weekday - 3 + 7) % 7;
  return (day - daysSinceWednesday) * kDay - std::int64_t{utcOffsetMinutes} * 60;
}

std::int64_t ServerClock::unixFromServerDate(int year, int month, int day, int hour, int minute, int second,
                                             int utcOffsetMinutes) {
  return daysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second -
         std::int64_t{utcOffsetMinutes} * 60;
}

int ServerClock::localUtcOffsetMinutes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Without a local time the offset is taken as UTC.
  if (localtime_r(&now, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace petalia::server
