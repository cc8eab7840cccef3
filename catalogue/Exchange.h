#pragma once
// The six fixed rows of the ruby-to-gold exchange.

#include <cstdint>
#include <optional>

namespace petalia::catalogue {

struct Exchange {
    std::int64_t rubies;
    std::int64_t gold;
};
inline constexpr int kExchangeRows = 6;
/// The exchange of row `box` (1..6); nullopt for any other row.
std::optional<Exchange> goldExchange(int box);

}  // namespace petalia::catalogue
