// Touch scripts are files a person or a test writes: touches, wheel turns and typing. A script
// either fails with the line at fault and nothing else, or gives every event in frame order,
// and the typing it holds is always well-formed for the text field that takes it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/app/TouchScript.h"
#include "engine/platform/TextInput.h"
#include "engine/platform/Utf8.h"

namespace {

void failIf(bool broken, const char* what) {
    if (!broken) return;
    std::fprintf(stderr, "touch script: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::TouchScriptResult result = engine::parseTouchScript(text);
    if (result.error) {
        failIf(!result.touches.empty() || !result.inputs.empty(), "a failed script kept events");
        failIf(!result.error->starts_with("line "), "the error names no line");
        return 0;
    }
    failIf(!std::is_sorted(result.touches.begin(), result.touches.end(),
                           [](const auto& a, const auto& b) { return a.frame < b.frame; }),
           "touches out of frame order");
    for (const engine::ScriptedTouch& touch : result.touches) {
        failIf(!std::isfinite(touch.x) || !std::isfinite(touch.y), "a point that is not finite");
        failIf(touch.wheelSteps && !std::isfinite(*touch.wheelSteps), "a wheel turn that is not finite");
    }
    failIf(!std::is_sorted(result.inputs.begin(), result.inputs.end(),
                           [](const auto& a, const auto& b) { return a.frame < b.frame; }),
           "typing out of frame order");
    // Whatever is typed, the field holds one line within its limit.
    engine::TextInput field;
    engine::TextInputLayout layout;
    layout.maxChars = 8;
    field.show(layout);
    field.focus();
    for (const engine::ScriptedInput& typed : result.inputs) {
        failIf(typed.frame < 0, "a negative frame");
        field.handleInput(typed.event);
        if (!field.hasFocus()) field.focus();  // Enter ends the focus
        failIf(field.text().find('\n') != std::string::npos, "a line break in the field");
        failIf(engine::utf8Length(field.text()) > layout.maxChars, "more typed than the limit");
    }
    failIf(field.field().cursor() > field.text().size(), "the cursor past the text");
    return 0;
}
