#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

class Quad;
class TextField;
class TextInput;

/// Draws a TextInput over the game: its box, its text with the composition in progress, and
/// a caret at the cursor while it has the focus. Meant for the native layer (device pixels):
/// sync() places it from the input's layout in stage points using the stage's scale factors.
/// Named "textInput"; a touch on it focuses the attached input.
class TextInputBox final : public Sprite {
public:
    TextInputBox();

    /// The input a touch on the box focuses (not owned; it must outlive the box).
    void attach(TextInput& input);
    /// Takes the input's visibility, layout, text and focus.
    void sync(const TextInput& input);

    [[nodiscard]] const TextField& label() const { return *_label; }

private:
    Quad* _background = nullptr;
    TextField* _label = nullptr;
    TextInput* _input = nullptr;
};

}  // namespace engine
