#pragma once

#include <nlohmann/json.hpp>

#include "game/objects/Order.h"

namespace petalia {
class InGame;
class ShopDay;
}  // namespace petalia

namespace petalia::daydump {

/// The item's constant name ("BASKET", "SEED"), or null for no item.
[[nodiscard]] nlohmann::json itemName(int item);
/// An order as the dump shows it: {"type", "plant" (code), "wrap"}.
[[nodiscard]] nlohmann::json orderJson(const Order& order);
/// The customers, the waiting line and the day's totals, as members of the day's dump.
[[nodiscard]] nlohmann::json customersJson(const ShopDay& day);
/// The bar, the result and the shop mode as the day's dump shows them.
[[nodiscard]] nlohmann::json shopJson(const InGame& screen);

}  // namespace petalia::daydump
