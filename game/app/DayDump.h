#pragma once

#include <nlohmann/json.hpp>

namespace petalia {

class InGame;

/// The day as the state dump shows it: state, clock, shopkeeper, floor objects, customers and
/// totals (from the screen's model), then the bar, the result and the shop mode (the screen's).
[[nodiscard]] nlohmann::json dumpDay(const InGame& screen);

}  // namespace petalia
