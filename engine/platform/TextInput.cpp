#include "engine/platform/TextInput.h"

namespace engine {

void TextInput::show(const TextInputLayout& layout) {
    _layout = layout;
    _field.setMaxChars(layout.maxChars);
    _shown = true;
    appearanceChanged();
}

void TextInput::hide() {
    blur();
    _shown = false;
    appearanceChanged();
}

void TextInput::setText(std::string_view text) {
    _field.setText(text);
    appearanceChanged();
}

void TextInput::focus() {
    if (!_shown || _focused) return;
    _focused = true;
    focusChanged(true);
    if (_onFocusIn) _onFocusIn();
    appearanceChanged();
}

void TextInput::blur() {
    if (!_focused) return;
    _focused = false;
    // An unfinished composition is dropped, as a native field does when it loses the focus.
    _field.setComposition({});
    focusChanged(false);
    appearanceChanged();
}

void TextInput::commitText(std::string_view text) {
    if (!_focused) return;
    _field.commit(text);
    changed();
}

void TextInput::compose(std::string_view text) {
    if (!_focused) return;
    _field.setComposition(text);
    appearanceChanged();
}

void TextInput::backspace() {
    if (!_focused) return;
    if (_field.backspace()) changed();
}

void TextInput::submit() {
    if (!_focused) return;
    const std::string text = _field.text();
    blur();
    if (_onSubmit) _onSubmit(text);
}

void TextInput::changed() {
    appearanceChanged();
    if (_onChange) _onChange(_field.text());
}

}  // namespace engine
