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

bool TextInput::handleInput(const InputEvent& event) {
    if (!_focused) return false;
    if (const auto* typed = std::get_if<input::TextInput>(&event)) {
        commitText(typed->text);
    } else if (const auto* editing = std::get_if<input::TextEditing>(&event)) {
        compose(editing->text);
    } else if (const auto* paste = std::get_if<input::TextPaste>(&event)) {
        commitText(paste->text);
    } else if (const auto* key = std::get_if<input::EditKey>(&event)) {
        if (!_field.composition().empty()) return true;
        bool edited = false;
        bool moved = false;
        switch (key->kind) {
            case input::EditKey::Kind::Backspace: edited = _field.backspace(); break;
            case input::EditKey::Kind::Delete: edited = _field.deleteForward(); break;
            case input::EditKey::Kind::Left: moved = _field.moveCursor(-1); break;
            case input::EditKey::Kind::Right: moved = _field.moveCursor(1); break;
            case input::EditKey::Kind::Home: moved = _field.moveCursorHome(); break;
            case input::EditKey::Kind::End: moved = _field.moveCursorEnd(); break;
            case input::EditKey::Kind::Enter: submit(); return true;
        }
        if (edited) changed();
        if (moved) appearanceChanged();
    } else {
        return false;
    }
    return true;
}

void TextInput::changed() {
    appearanceChanged();
    if (_onChange) _onChange(_field.text());
}

}  // namespace engine
