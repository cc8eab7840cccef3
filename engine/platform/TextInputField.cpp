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

void TextInputField::setText(std::string_view text) {
    _composition.clear();
    const std::string clean = cleaned(text);
    _text = _maxChars == 0 ? clean : std::string(utf8Prefix(clean, _maxChars));
}

void TextInputField::setMaxChars(std::size_t maxChars) {
    _maxChars = maxChars;
    setText(std::string(_text));
}

bool TextInputField::commit(std::string_view text) {
    _composition.clear();
    const std::string clean = cleaned(text);
    const std::string_view fitting = utf8Prefix(clean, room());
    _text += fitting;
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
    if (_text.empty()) return false;
    _text.resize(utf8DropLast(_text).size());
    return true;
}

void TextInputField::clear() {
    _text.clear();
    _composition.clear();
}

}  // namespace engine
