#include "engine/overlay/TextInputBox.h"

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"

#include <algorithm>
#include "engine/platform/TextInput.h"

namespace engine {
namespace {
constexpr Color kBackground = 0x000000;
constexpr float kBackgroundAlpha = 0.35f;
}  // namespace

TextInputBox::TextInputBox() {
    _background = addChild(std::make_unique<Quad>(1.0f, 1.0f, kBackground));
    _background->setAlpha(kBackgroundAlpha);
    _label = addChild(std::make_unique<TextField>(1.0f, 1.0f));
    _label->setAutoScale(true);
    setName("textInput");
    setVisible(false);
}

void TextInputBox::attach(TextInput& input) {
    _input = &input;
    // A finger on the field gives it the focus, as a mouse press does through the platform.
    addEventListener(TouchEvent::TOUCH, [this](Event& event) {
        if (_input != nullptr && static_cast<TouchEvent&>(event).getTouch(this, TouchPhase::BEGAN) != nullptr) {
            _input->focus();
        }
    });
}

void TextInputBox::sync(const TextInput& input) {
    setVisible(input.isShown());
    if (!input.isShown()) return;
    const TextInputLayout& layout = input.layout();
    const Stage* owner = stage();
    const float scaleXFactor = owner != nullptr ? owner->scaleFactorX() : 1.0f;
    const float scaleYFactor = owner != nullptr ? owner->scaleFactorY() : 1.0f;
    setPosition(layout.x * scaleXFactor, layout.y * scaleYFactor);
    setScaleX(scaleXFactor);
    setScaleY(scaleYFactor);
    _background->setSize(layout.width, layout.height);
    _label->setSize(layout.width, layout.height);
    _label->setFontName(layout.fontName);
    _label->setFontSize(layout.fontSize);
    _label->setBold(layout.bold);
    _label->setColor(layout.color);
    _label->setHAlign(layout.centered ? HAlign::CENTER : HAlign::LEFT);
    std::string shown = input.displayText();
    if (input.hasFocus()) shown.insert(std::min(input.displayCaret(), shown.size()), "|");
    _label->setText(std::move(shown));
}

}  // namespace engine
