#pragma once

#include <string_view>

namespace engine {

/// Whether two names (of bones, animations, event types) are equal. Names looked up in a list
/// are short and often of one length ("arm1", "arm2", "enterFrame", "frameEvent"): the length
/// and the last letter turn most of them away without a call to compare the bytes.
[[nodiscard]] inline bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || a.back() == b.back()) && a == b;
}

}  // namespace engine
