#pragma once

#include "engine/app/InputEvent.h"

#include <SDL.h>

#include <map>
#include <optional>

namespace engine::sdl {

/// Translates SDL events into the engine's input events, once, at the edge of the backend.
/// The mouse is finger 0 (left button only; mouse events SDL synthesises from touches are
/// dropped). Touch fingers get engine ids from 1 up while they are down, and their normalised
/// positions are scaled to device pixels. Escape and the Android back key are the back key;
/// Backspace, Delete, the arrows, Home, End and Enter are editing keys, and Ctrl+V (Cmd+V) or
/// Shift+Insert pastes the clipboard's text.
class SdlInputTranslator {
public:
    /// Sizes of the window in SDL window coordinates (mouse positions) and in device pixels
    /// (the renderer's output). They differ on high-DPI screens.
    void setWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    /// The engine event for `event`, or nullopt for events the engine does not use.
    /// Does not free anything the event owns (a dropped file's name stays the caller's).
    [[nodiscard]] std::optional<InputEvent> translate(const SDL_Event& event);

    /// Fingers currently down.
    [[nodiscard]] std::size_t fingersDown() const { return _fingerIds.size(); }

private:
    [[nodiscard]] float mouseX(int x) const;
    [[nodiscard]] float mouseY(int y) const;
    [[nodiscard]] std::optional<InputEvent> translateWindowEvent(const SDL_WindowEvent& event) const;
    [[nodiscard]] std::optional<InputEvent> translateFinger(const SDL_TouchFingerEvent& event);
    [[nodiscard]] static std::optional<InputEvent> translateEditKey(const SDL_Keysym& key);

    int _windowWidth = 800;
    int _windowHeight = 480;
    int _pixelWidth = 800;
    int _pixelHeight = 480;
    std::map<SDL_FingerID, int> _fingerIds;
};

}  // namespace engine::sdl
