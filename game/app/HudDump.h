#pragma once
// The state dump's members of the shop-day screen's bar and pause popup.

#include <nlohmann/json.hpp>

namespace petalia {

class InterLow;
class PopPause;

/// {expBar, popBar, numbers, icons}: the two bars' fill (0 to 1), which number displays show
/// ({level, ruby, gold, min, sec}), and the icons' frames by name (null for one not shown, or
/// on the icon board while the board is hidden).
[[nodiscard]] nlohmann::json barDetails(const InterLow& bar);
/// The pause popup's tip text while it shows; null otherwise.
[[nodiscard]] nlohmann::json pauseTips(const PopPause& pause);

}  // namespace petalia
