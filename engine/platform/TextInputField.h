#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The editing state of a single-line text input with IME composition: committed text, an
/// insertion point (the cursor), the text being composed (shown at the cursor until the IME
/// commits or cancels it) and a maximum length in characters (code points). All text is UTF-8;
/// ill-formed input is repaired and line breaks and other control characters are dropped,
/// since the field holds one line.
class TextInputField {
public:
    /// 0 means no limit.
    explicit TextInputField(std::size_t maxChars = 0) : _maxChars(maxChars) {}

    /// Replaces the text, puts the cursor at its end and ends any composition. The limit holds for
    /// what is typed, not for the program's own text (a hint longer than a nickname, say): a text
    /// at or over the limit takes no more input until it is shortened.
    void setText(std::string_view text);
    /// Changes the limit for what is typed from now on.
    void setMaxChars(std::size_t maxChars);

    /// Inserts committed text (an IME commit, typed characters, a paste) at the cursor, as much
    /// as fits, and moves the cursor after it. Ends the composition. True when anything was added.
    bool commit(std::string_view text);
    /// Sets the text being composed; it is cut to the room the limit leaves.
    void setComposition(std::string_view text);
    /// Removes the composition, or else the character before the cursor. True when anything changed.
    bool backspace();
    /// Removes the character after the cursor (not while composing). True when anything changed.
    bool deleteForward();
    /// Moves the cursor by whole characters (negative: to the left), or to an end. Ignored while
    /// composing, as the input method owns the arrows then. True when the cursor moved.
    bool moveCursor(int characters);
    bool moveCursorHome();
    bool moveCursorEnd();
    /// Empties everything.
    void clear();

    [[nodiscard]] const std::string& text() const { return _text; }
    [[nodiscard]] const std::string& composition() const { return _composition; }
    /// The cursor as a byte offset into text(), always on a character boundary.
    [[nodiscard]] std::size_t cursor() const { return _cursor; }
    /// The cursor in characters from the start.
    [[nodiscard]] std::size_t cursorCharacters() const;
    /// What the field shows: the text with the composition at the cursor.
    [[nodiscard]] std::string displayText() const;
    /// Byte offset in displayText() where the caret is drawn: after the composition.
    [[nodiscard]] std::size_t displayCaret() const { return _cursor + _composition.size(); }
    [[nodiscard]] std::size_t maxChars() const { return _maxChars; }
    /// Characters that may still be added (a large number when unlimited).
    [[nodiscard]] std::size_t room() const;

private:
    [[nodiscard]] static std::string cleaned(std::string_view text);

    std::string _text;
    std::string _composition;
    std::size_t _cursor = 0;
    std::size_t _maxChars;
};

}  // namespace engine
