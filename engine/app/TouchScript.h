#pragma once

#include "engine/app/InputEvent.h"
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

/// One scripted keyboard or input-method event at frame `frame`.
struct ScriptedInput {
    int frame = 0;
    InputEvent event;
};

/// A parsed touch script, or the first bad line.
struct TouchScriptResult {
    std::vector<ScriptedTouch> touches;  ///< sorted by frame, file order kept within a frame
    std::vector<ScriptedInput> inputs;   ///< the same
    std::optional<std::string> error;    ///< "line N: ..." when a line could not be read
};

/// Parses lines `frame phase x y [finger]` with phase one of began/moved/ended (any case),
/// `frame wheel x y steps` (a wheel turn; positive steps scroll towards the end), and lines
/// of typing: `frame text TEXT` (committed text), `frame edit TEXT` (an input method's
/// composition; `frame edit` alone ends it), `frame paste TEXT`, `frame drop PATH` (a file
/// dropped on the window) and `frame key NAME` with NAME one of backspace, delete, left, right,
/// home, end, enter. TEXT and PATH are the rest of the line after one blank, as UTF-8.
/// Blank lines and lines starting with '#' are skipped.
[[nodiscard]] TouchScriptResult parseTouchScript(std::string_view text);

}  // namespace engine
