#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The editing state of a single-line text input with IME composition: committed text, the
/// text being composed (shown after it until the IME commits or cancels it) and a maximum
/// length in characters (code points). All text is UTF-8; ill-formed input is repaired and
/// line breaks and other control characters are dropped, since the field holds one line.
class TextInputField {
public:
    /// 0 means no limit.
    explicit TextInputField(std::size_t maxChars = 0) : _maxChars(maxChars) {}

    /// Replaces the text (cut to the limit) and ends any composition.
    void setText(std::string_view text);
    /// Changes the limit; a longer text is cut.
    void setMaxChars(std::size_t maxChars);

    /// Adds committed text (an IME commit or typed characters) at the end, as much as fits.
    /// Ends the composition. True when anything was added.
    bool commit(std::string_view text);
    /// Sets the text being composed; it is cut to the room the limit leaves.
    void setComposition(std::string_view text);
    /// Removes the composition, or else the last committed character. True when anything changed.
    bool backspace();
    /// Empties everything.
    void clear();

    [[nodiscard]] const std::string& text() const { return _text; }
    [[nodiscard]] const std::string& composition() const { return _composition; }
    /// What the field shows: the text followed by the composition.
    [[nodiscard]] std::string displayText() const { return _text + _composition; }
    [[nodiscard]] std::size_t maxChars() const { return _maxChars; }
    /// Characters that may still be added (a large number when unlimited).
    [[nodiscard]] std::size_t room() const;

private:
    [[nodiscard]] static std::string cleaned(std::string_view text);

    std::string _text;
    std::string _composition;
    std::size_t _maxChars;
};

}  // namespace engine
