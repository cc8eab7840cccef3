#pragma once

#include "engine/event/TouchEvent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One scripted touch: at frame `frame`, finger `finger` in `phase` at (x, y) stage points.
struct ScriptedTouch {
    int frame = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    float x = 0.0f;
    float y = 0.0f;
    int finger = 0;
    /// Set on a wheel line: a wheel turn of that many steps at (x, y) instead of a touch.
    std::optional<float> wheelSteps;

    friend bool operator==(const ScriptedTouch&, const ScriptedTouch&) = default;
};

/// A parsed touch script, or the first bad line.
struct TouchScriptResult {
    std::vector<ScriptedTouch> touches;  ///< sorted by frame, file order kept within a frame
    std::optional<std::string> error;    ///< "line N: ..." when a line could not be read
};

/// Parses lines `frame phase x y [finger]` with phase one of began/moved/ended (any case),
/// and `frame wheel x y steps` (a wheel turn; positive steps scroll towards the end).
/// Blank lines and lines starting with '#' are skipped.
[[nodiscard]] TouchScriptResult parseTouchScript(std::string_view text);

}  // namespace engine
