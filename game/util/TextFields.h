#pragma once

#include <string_view>
#include <vector>

namespace petalia {

/// Splits `text` at every `separator`; n separators always give n + 1 pieces (so "" gives one
/// empty piece). The pieces view `text` and live as long as it does.
[[nodiscard]] std::vector<std::string_view> splitFields(std::string_view text, char separator);

/// Reads a field written as a decimal whole number (an optional '-' and digits, nothing else).
/// Anything else, including a number outside the range of int, reads as 0.
[[nodiscard]] int readWholeNumber(std::string_view field);

}  // namespace petalia
