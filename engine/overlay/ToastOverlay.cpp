/*
 * Shows one message at a time in a box near the bottom of the screen. show() restarts the clock
 * and places the box; advanceTime() then ages it, fades it and hides it. Placement happens only in
 * show(), so a later change of window size takes effect with the next message.
 */
#include "engine/overlay/ToastOverlay.h"

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"

#include <algorithm>

namespace engine {
namespace {
constexpr float kWidth = 460.0f;
constexpr float kHeight = 44.0f;
constexpr float kBottomMargin = 48.0f;
constexpr Color kBackground = 0x303030;
}  // namespace

ToastOverlay::ToastOverlay(std::string fontName) {
    _background = addChild(std::make_unique<Quad>(kWidth, kHeight, kBackground));
    _background->setAlpha(0.85f);
    // 16 units narrower than the box and shifted by 8, which leaves a margin of 8 on both sides.
    _label = addChild(std::make_unique<TextField>(kWidth - 16.0f, kHeight, "", std::move(fontName), 16.0f,
                                                  colors::WHITE));
    _label->setX(8.0f);
    // One line, shrunk to fit, as a system toast shows it.
    _label->setWordWrap(false);
    _label->setAutoScale(true);
    setTouchable(false);
    setVisible(false);
}

const std::string& ToastOverlay::message() const {
    return _label->text();
}

void ToastOverlay::show(std::string_view message) {
    _label->setText(std::string(message));
    _age = 0.0;
    // The previous message may have been caught halfway through its fade.
    setAlpha(1.0f);
    setVisible(true);
    placeOnScreen();
}

void ToastOverlay::placeOnScreen() {
    const Stage* owner = stage();
    if (owner == nullptr) return;
    // Grows with the window, but never past its width.
    const float scale = std::clamp(owner->scaleFactorY(), 0.5f, 4.0f);
    // The extra 16 units keep a gap at the sides. A 400 pixel window gives 400 / 476, about 0.84,
    // so the box is about 387 pixels wide.
    const float fit = static_cast<float>(owner->fullScreenWidth()) / (kWidth + 16.0f);
    setScale(std::min(scale, fit));
    // Reads the scale back, so it must follow setScale(). The bottom margin scales with the box.
    setPosition((static_cast<float>(owner->fullScreenWidth()) - kWidth * scaleX()) / 2.0f,
                static_cast<float>(owner->fullScreenHeight()) - (kHeight + kBottomMargin) * scaleY());
}

void ToastOverlay::advanceTime(double seconds) {
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (!visible() || !(seconds > 0.0)) return;
    _age += seconds;
    if (_age >= kShowSeconds + kFadeSeconds) {
        setVisible(false);
        return;
    }
    // The fade is linear: at an age of 2.25 s, half of the 0.5 s fade has passed and alpha is 0.5.
    if (_age > kShowSeconds) setAlpha(static_cast<float>(1.0 - (_age - kShowSeconds) / kFadeSeconds));
}

}  // namespace engine
