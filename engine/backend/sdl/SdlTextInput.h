#pragma once

#include "engine/platform/TextInput.h"

#include <SDL.h>

namespace engine {

class TextInputBox;

/// The desktop's native text input: SDL's text input with the system's input method (Hangul
/// composition arrives as SDL_TEXTEDITING, commits as SDL_TEXTINPUT; on Android starting text
/// input raises the on-screen keyboard). The runner hands it every SDL event through
/// handleEvent() before translating the event for the game, and the translated text and editing
/// events through handleInput(), so that scripted typing takes the same road as the keyboard.
class SdlTextInput final : public TextInput {
public:
    /// `window` maps stage points to window coordinates (it may be null: no mapping, no IME
    /// rectangle). The stage is `stageWidth` × `stageHeight` points stretched over the window.
    explicit SdlTextInput(SDL_Window* window, float stageWidth = 800.0f, float stageHeight = 480.0f);
    ~SdlTextInput() override;
    SdlTextInput(const SdlTextInput&) = delete;
    SdlTextInput& operator=(const SdlTextInput&) = delete;

    /// Takes a mouse press on the field (focus) and notes one elsewhere (focus lost, not
    /// consumed). True when the event was consumed and must not reach the game.
    bool handleEvent(const SDL_Event& event);

    /// The overlay that draws the field (not owned; may be null). It is kept in step.
    void setOverlay(TextInputBox* overlay);

protected:
    void focusChanged(bool focused) override;
    void appearanceChanged() override;

private:
    [[nodiscard]] bool containsWindowPoint(float x, float y) const;
    [[nodiscard]] SDL_Rect windowRect() const;

    SDL_Window* _window;
    float _stageWidth;
    float _stageHeight;
    TextInputBox* _overlay = nullptr;
};

}  // namespace engine
