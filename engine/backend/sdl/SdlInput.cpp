#include "engine/backend/sdl/SdlInput.h"

#include <algorithm>

namespace engine::sdl {

void SdlInputTranslator::setWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    _windowWidth = std::max(1, windowWidth);
    _windowHeight = std::max(1, windowHeight);
    _pixelWidth = std::max(1, pixelWidth);
    _pixelHeight = std::max(1, pixelHeight);
}

float SdlInputTranslator::mouseX(int x) const {
    return static_cast<float>(x) * static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
}

float SdlInputTranslator::mouseY(int y) const {
    return static_cast<float>(y) * static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
}

std::optional<InputEvent> SdlInputTranslator::translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return std::nullopt;
            }
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                return input::PointerDown{0, mouseX(event.button.x), mouseY(event.button.y)};
            }
            return input::PointerUp{0, mouseX(event.button.x), mouseY(event.button.y)};
        case SDL_MOUSEMOTION:
            // Only a pressed mouse is a finger on the screen.
            if (event.motion.which == SDL_TOUCH_MOUSEID || (event.motion.state & SDL_BUTTON_LMASK) == 0) {
                return std::nullopt;
            }
            return input::PointerMove{0, mouseX(event.motion.x), mouseY(event.motion.y)};
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            // SDL counts a turn away from the user as positive; that scrolls back, up the text.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const float steps = -event.wheel.preciseY * flip;
            if (steps == 0.0f) {
                return std::nullopt;  // a sideways turn
            }
            return input::Wheel{mouseX(event.wheel.mouseX), mouseY(event.wheel.mouseY), steps};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return translateFinger(event.tfinger);
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                return input::KeyBack{};
            }
            return translateEditKey(event.key.keysym);
        case SDL_TEXTINPUT:
            return input::TextInput{std::string(event.text.text)};
        case SDL_TEXTEDITING:
            return input::TextEditing{std::string(event.edit.text), event.edit.start, event.edit.length};
        case SDL_DROPFILE:
            if (event.drop.file == nullptr) {
                return std::nullopt;
            }
            return input::FileDropped{std::string(event.drop.file)};
        case SDL_WINDOWEVENT:
            return translateWindowEvent(event.window);
        case SDL_APP_WILLENTERBACKGROUND:
            return input::WillEnterBackground{};
        case SDL_APP_DIDENTERBACKGROUND:
            return input::DidEnterBackground{};
        case SDL_APP_WILLENTERFOREGROUND:
            return input::WillEnterForeground{};
        case SDL_APP_DIDENTERFOREGROUND:
            return input::DidEnterForeground{};
        case SDL_APP_LOWMEMORY:
            return input::LowMemory{};
        case SDL_RENDER_TARGETS_RESET:
            return input::RenderTargetsReset{};
        case SDL_RENDER_DEVICE_RESET:
            return input::RenderDeviceReset{};
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return input::Quit{};
        default:
            return std::nullopt;
    }
}

std::optional<InputEvent> SdlInputTranslator::translateEditKey(const SDL_Keysym& key) {
    using Kind = input::EditKey::Kind;
    const bool shortcut = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if ((shortcut && key.sym == SDLK_v) || ((key.mod & KMOD_SHIFT) != 0 && key.sym == SDLK_INSERT)) {
        char* clip = SDL_GetClipboardText();
        input::TextPaste paste{clip != nullptr ? std::string(clip) : std::string()};
        SDL_free(clip);
        if (paste.text.empty()) return std::nullopt;
        return paste;
    }
    switch (key.sym) {
        case SDLK_BACKSPACE: return input::EditKey{Kind::Backspace};
        case SDLK_DELETE: return input::EditKey{Kind::Delete};
        case SDLK_LEFT: return input::EditKey{Kind::Left};
        case SDLK_RIGHT: return input::EditKey{Kind::Right};
        case SDLK_HOME: return input::EditKey{Kind::Home};
        case SDLK_END: return input::EditKey{Kind::End};
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return input::EditKey{Kind::Enter};
        default: return std::nullopt;
    }
}

std::optional<InputEvent> SdlInputTranslator::translateWindowEvent(const SDL_WindowEvent& event) const {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return input::WindowResized{_pixelWidth, _pixelHeight};
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return input::FocusLost{};
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return input::FocusGained{};
        case SDL_WINDOWEVENT_MINIMIZED:
            return input::Minimized{};
        case SDL_WINDOWEVENT_RESTORED:
            return input::Restored{};
        default:
            return std::nullopt;
    }
}

std::optional<InputEvent> SdlInputTranslator::translateFinger(const SDL_TouchFingerEvent& event) {
    const float x = std::clamp(event.x, 0.0f, 1.0f) * static_cast<float>(_pixelWidth);
    const float y = std::clamp(event.y, 0.0f, 1.0f) * static_cast<float>(_pixelHeight);
    if (event.type == SDL_FINGERDOWN) {
        if (const auto again = _fingerIds.find(event.fingerId); again != _fingerIds.end()) {
            return input::PointerDown{again->second, x, y};  // a repeated down keeps its id
        }
        int id = 1;  // the lowest free id; 0 is the mouse
        while (std::any_of(_fingerIds.begin(), _fingerIds.end(), [id](const auto& entry) { return entry.second == id; })) {
            ++id;
        }
        _fingerIds[event.fingerId] = id;
        return input::PointerDown{id, x, y};
    }
    const auto found = _fingerIds.find(event.fingerId);
    if (found == _fingerIds.end()) {
        return std::nullopt;  // a finger that went down before we were listening
    }
    const int id = found->second;
    if (event.type == SDL_FINGERUP) {
        _fingerIds.erase(found);
        return input::PointerUp{id, x, y};
    }
    return input::PointerMove{id, x, y};
}

}  // namespace engine::sdl
