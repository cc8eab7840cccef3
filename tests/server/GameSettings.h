#pragma once
// Operator settings the protocol tests run with: server time in UTC, every reward and price
// given, and one event of each kind the server acts on.

#include "ServerHarness.h"

namespace petalia::server::testing {

inline constexpr std::int64_t kDay = 86400;

/// Settings whose events run from `eventsFrom` for one day.
inline std::string gameSettings(std::int64_t eventsFrom, const std::vector<std::string>& eventTypes) {
  Json events = Json::array();
  for (const std::string& type : eventTypes) {
    events.push_back({{"type", type},
                      {"start", eventsFrom},
                      {"end", eventsFrom + kDay},
                      {"desc_ko", type + " 안내"},
                      {"desc_en", type + " notice"},
                      {"data", ""}});
  }
  return Json{{"version", 1.2},
              {"utc_offset_minutes", 0},
              {"start", {{"level", 1}, {"exp", 0}, {"gold", 3000}, {"ruby", 10}, {"volume1", 5}, {"volume2", 6}, {"volume3", 3}}},
              {"rewards",
               {{"attend_ruby", 1},
                {"attend_event_ruby", 2},
                {"invite_ruby", 3},
                {"slot_ruby", 20},
                {"slot_event_ruby", 10},
                {"most_day_gold", 1000000}}},
              {"events", events}}
      .dump();
}

}  // namespace petalia::server::testing
