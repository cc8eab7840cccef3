#pragma once

#include "engine/app/InputEvent.h"
#include "engine/core/Color.h"
#include "engine/platform/TextInputField.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Where and how the native text input is laid over the game: a box in stage points.
struct TextInputLayout {
    float x = 0.0f;
    float y = 0.0f;
    float width = 100.0f;
    float height = 24.0f;
    std::string fontName;
    float fontSize = 16.0f;
    bool bold = false;
    Color color = colors::WHITE;
    bool centered = true;
    std::size_t maxChars = 0;  ///< 0: no limit
};

/// A single-line native text input over the game. The platform feeds keyboard and input
/// method events into it while it has the focus (handleInput: typed and committed text, the
/// composition, pastes, Backspace, Delete, the arrows, Home, End, Enter); the game shows, hides
/// and reads it and listens to its callbacks, which run on the game thread. Subclasses put the
/// field on the screen (and raise a phone's on-screen keyboard) through the two hooks.
class TextInput {
public:
    virtual ~TextInput() = default;

    /// Lays the field over the game at `layout` and shows it (without the focus).
    void show(const TextInputLayout& layout);
    /// Hides the field; it loses the focus.
    void hide();
    [[nodiscard]] bool isShown() const { return _shown; }
    [[nodiscard]] const TextInputLayout& layout() const { return _layout; }

    void setText(std::string_view text);
    /// The committed text (without a composition in progress).
    [[nodiscard]] const std::string& text() const { return _field.text(); }
    /// The text with the composition in progress at the cursor, as the field shows it.
    [[nodiscard]] std::string displayText() const { return _field.displayText(); }
    /// Byte offset in displayText() where the caret stands.
    [[nodiscard]] std::size_t displayCaret() const { return _field.displayCaret(); }
    [[nodiscard]] const TextInputField& field() const { return _field; }

    /// Gives the field the focus (as a touch on it does); calls the focus-in callback.
    void focus();
    void blur();
    [[nodiscard]] bool hasFocus() const { return _focused; }

    /// Input while focused; ignored otherwise.
    void commitText(std::string_view text);
    void compose(std::string_view text);
    void backspace();
    /// The enter key: the submit callback runs and the field loses the focus.
    void submit();
    /// Text and editing input from the platform (TextInput, TextEditing, TextPaste, EditKey);
    /// true when the field took it (it has the focus). While the input method composes, the
    /// editing keys are its own and are left alone.
    bool handleInput(const InputEvent& event);

    void setOnFocusIn(std::function<void()> handler) { _onFocusIn = std::move(handler); }
    /// Called with the committed text after every change made by input.
    void setOnChange(std::function<void(const std::string&)> handler) { _onChange = std::move(handler); }
    void setOnSubmit(std::function<void(const std::string&)> handler) { _onSubmit = std::move(handler); }

protected:
    /// The field gained or lost the focus.
    virtual void focusChanged(bool /*focused*/) {}
    /// The field was shown, hidden, moved or its text or composition changed.
    virtual void appearanceChanged() {}

private:
    void changed();

    TextInputField _field;
    TextInputLayout _layout;
    bool _shown = false;
    bool _focused = false;
    std::function<void()> _onFocusIn;
    std::function<void(const std::string&)> _onChange;
    std::function<void(const std::string&)> _onSubmit;
};

}  // namespace engine
