#include "engine/platform/TextInputField.h"

#include "engine/platform/Utf8.h"

#include <limits>

namespace engine {

std::string TextInputField::cleaned(std::string_view text) {
    std::string out = utf8Sanitized(text);
    std::erase_if(out, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    return out;
}

std::size_t TextInputField::room() const {
    if (_maxChars == 0) return std::numeric_limits<std::size_t>::max();
    const std::size_t used = utf8Length(_text);
    return used >= _maxChars ? 0 : _maxChars - used;
}

std::size_t TextInputField::cursorCharacters() const { return utf8Length(std::string_view(_text).substr(0, _cursor)); }

std::string TextInputField::displayText() const {
    return _text.substr(0, _cursor) + _composition + _text.substr(_cursor);
}

void TextInputField::setText(std::string_view text) {
    _composition.clear();
    _text = cleaned(text);
    _cursor = _text.size();
}

void TextInputField::setMaxChars(std::size_t maxChars) { _maxChars = maxChars; }

bool TextInputField::commit(std::string_view text) {
    _composition.clear();
    const std::string clean = cleaned(text);
    const std::string_view fitting = utf8Prefix(clean, room());
    _text.insert(_cursor, fitting);
    _cursor += fitting.size();
    return !fitting.empty();
}

void TextInputField::setComposition(std::string_view text) {
    const std::string clean = cleaned(text);
    _composition = std::string(utf8Prefix(clean, room()));
}

bool TextInputField::backspace() {
    if (!_composition.empty()) {
        _composition.clear();
        return true;
    }
    if (_cursor == 0) return false;
    const std::size_t before = utf8DropLast(std::string_view(_text).substr(0, _cursor)).size();
    _text.erase(before, _cursor - before);
    _cursor = before;
    return true;
}

bool TextInputField::deleteForward() {
    if (!_composition.empty() || _cursor == _text.size()) return false;
    const std::size_t next = _cursor + utf8Prefix(std::string_view(_text).substr(_cursor), 1).size();
    _text.erase(_cursor, next - _cursor);
    return true;
}

bool TextInputField::moveCursor(int characters) {
    if (!_composition.empty()) return false;
    const std::size_t start = _cursor;
    for (; characters < 0 && _cursor > 0; ++characters) {
        _cursor = utf8DropLast(std::string_view(_text).substr(0, _cursor)).size();
    }
    for (; characters > 0 && _cursor < _text.size(); --characters) {
        _cursor += utf8Prefix(std::string_view(_text).substr(_cursor), 1).size();
    }
    return _cursor != start;
}

bool TextInputField::moveCursorHome() {
    if (!_composition.empty() || _cursor == 0) return false;
    _cursor = 0;
    return true;
}

bool TextInputField::moveCursorEnd() {
    if (!_composition.empty() || _cursor == _text.size()) return false;
    _cursor = _text.size();
    return true;
}

void TextInputField::clear() {
    _text.clear();
    _composition.clear();
    _cursor = 0;
}

}  // namespace engine
