#include "catalogue/Exchange.h"

#include <array>

namespace petalia::catalogue {

std::optional<Exchange> goldExchange(int box) {
    static constexpr std::array<Exchange, kExchangeRows> kRates{
        {{10, 10000}, {30, 31500}, {50, 55000}, {100, 115000}, {300, 360000}, {500, 650000}}};
    if (box < 1 || box > kExchangeRows) return std::nullopt;
    return kRates[static_cast<std::size_t>(box - 1)];
}

}  // namespace petalia::catalogue
