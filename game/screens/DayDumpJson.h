#pragma once

#include <nlohmann/json.hpp>

#include "game/objects/Order.h"

#include <string>

namespace petalia {
class Destination;
}

namespace petalia::daydump {

/// The item's constant name ("BASKET", "SEED"), or null for no item.
[[nodiscard]] nlohmann::json itemName(int item);
/// An order as the dump shows it: {"type", "plant" (code), "wrap"}.
[[nodiscard]] nlohmann::json orderJson(const Order& order);
/// A destination by its touch area's name, a way point as "JPoint(x,y)", empty for none.
[[nodiscard]] std::string destinationName(const Destination* dest);

}  // namespace petalia::daydump
