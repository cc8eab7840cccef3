#pragma once

#include <nlohmann/json.hpp>

#include "game/objects/Order.h"

namespace petalia::daydump {

/// The item's constant name ("BASKET", "SEED"), or null for no item.
[[nodiscard]] nlohmann::json itemName(int item);
/// An order as the dump shows it: {"type", "plant" (code), "wrap"}.
[[nodiscard]] nlohmann::json orderJson(const Order& order);

}  // namespace petalia::daydump
