#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// Writes one diagnostic line to the debug log (standard error unless a sink is set). No levels.
void debugLog(std::string_view line);

/// Replaces where debug lines go; an empty function restores standard error. Used by tests.
void setDebugLogSink(std::function<void(std::string_view)> sink);

}  // namespace engine
