#include "engine/backend/sdl/SdlTextInput.h"

#include "engine/overlay/TextInputBox.h"

#include <cmath>

namespace engine {

SdlTextInput::SdlTextInput(SDL_Window* window, float stageWidth, float stageHeight)
    : _window(window), _stageWidth(stageWidth), _stageHeight(stageHeight) {
    // SDL starts text input by default on the desktop; the input method only belongs to a
    // focused field.
    SDL_StopTextInput();
}

SdlTextInput::~SdlTextInput() {
    if (hasFocus()) SDL_StopTextInput();
}

void SdlTextInput::setOverlay(TextInputBox* overlay) {
    _overlay = overlay;
    appearanceChanged();
}

SDL_Rect SdlTextInput::windowRect() const {
    int windowWidth = static_cast<int>(_stageWidth);
    int windowHeight = static_cast<int>(_stageHeight);
    if (_window != nullptr) SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    const float sx = static_cast<float>(windowWidth) / _stageWidth;
    const float sy = static_cast<float>(windowHeight) / _stageHeight;
    const TextInputLayout& box = layout();
    return SDL_Rect{static_cast<int>(std::lround(box.x * sx)), static_cast<int>(std::lround(box.y * sy)),
                    static_cast<int>(std::lround(box.width * sx)), static_cast<int>(std::lround(box.height * sy))};
}

bool SdlTextInput::containsWindowPoint(float x, float y) const {
    const SDL_Rect rect = windowRect();
    return x >= static_cast<float>(rect.x) && y >= static_cast<float>(rect.y) &&
           x < static_cast<float>(rect.x + rect.w) && y < static_cast<float>(rect.y + rect.h);
}

bool SdlTextInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (!isShown()) return false;
            if (containsWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y))) {
                focus();
                return true;
            }
            blur();
            return false;
        default:
            return false;
    }
}

void SdlTextInput::focusChanged(bool focused) {
    if (focused) {
        SDL_Rect rect = windowRect();
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlTextInput::appearanceChanged() {
    if (_overlay != nullptr) _overlay->sync(*this);
}

}  // namespace engine
