#pragma once

#include <nlohmann/json.hpp>

#include "game/objects/Order.h"

#include <string>

namespace petalia {
class Destination;
class InGame;
class ShopDay;
}  // namespace petalia

namespace petalia::daydump {

/// The item's constant name ("BASKET", "SEED"), or null for no item.
[[nodiscard]] nlohmann::json itemName(int item);
/// An order as the dump shows it: {"type", "plant" (code), "wrap", "pos" (the plant's place)}.
[[nodiscard]] nlohmann::json orderJson(const Order& order);
/// A destination by its touch area's name, a way point as "JPoint(x,y)", empty for none.
[[nodiscard]] std::string destinationName(const Destination* dest);
/// The workers, as a member of the day's dump.
[[nodiscard]] nlohmann::json workersJson(const ShopDay& day);
/// The tutorial (null when none runs), as a member of the day's dump.
[[nodiscard]] nlohmann::json tutorialJson(const InGame& screen);
/// The customers, the waiting line and the day's totals, as members of the day's dump.
[[nodiscard]] nlohmann::json customersJson(const ShopDay& day);
/// The bar, the result and the shop mode as the day's dump shows them.
[[nodiscard]] nlohmann::json shopJson(const InGame& screen);

}  // namespace petalia::daydump
