// Touch scripts are files a tester hands the program (--touch-script). The parser either names
// the first bad line and keeps nothing, or gives touches and wheel turns it can play: frames
// from 0 in order, finite points and steps, fingers from 0.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/app/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::TouchScriptResult script = engine::parseTouchScript(text);
    if (script.error) {
        if (!script.touches.empty() || script.error->rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    int lastFrame = 0;
    for (const engine::ScriptedTouch& touch : script.touches) {
        if (touch.frame < lastFrame || touch.finger < 0 || !std::isfinite(touch.x) || !std::isfinite(touch.y)) std::abort();
        if (touch.wheelSteps && !std::isfinite(*touch.wheelSteps)) std::abort();
        lastFrame = touch.frame;
    }
    return 0;
}
