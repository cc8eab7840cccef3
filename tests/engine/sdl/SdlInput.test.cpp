#include "engine/backend/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

// One line per event, so a table can say what it expects.
std::string describe(const std::optional<InputEvent>& event) {
    if (!event) {
        return "none";
    }
    std::ostringstream out;
    std::visit(
        [&out](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, input::PointerDown>) {
                out << "down " << e.fingerId << ' ' << e.x << ' ' << e.y;
            } else if constexpr (std::is_same_v<T, input::PointerMove>) {
                out << "move " << e.fingerId << ' ' << e.x << ' ' << e.y;
            } else if constexpr (std::is_same_v<T, input::PointerUp>) {
                out << "up " << e.fingerId << ' ' << e.x << ' ' << e.y;
            } else if constexpr (std::is_same_v<T, input::Wheel>) {
                out << "wheel " << e.x << ' ' << e.y << ' ' << e.steps;
            } else if constexpr (std::is_same_v<T, input::KeyBack>) {
                out << "back";
            } else if constexpr (std::is_same_v<T, input::TextInput>) {
                out << "text " << e.text;
            } else if constexpr (std::is_same_v<T, input::TextEditing>) {
                out << "editing " << e.text << ' ' << e.start << ' ' << e.length;
            } else if constexpr (std::is_same_v<T, input::FileDropped>) {
                out << "drop " << e.path;
            } else if constexpr (std::is_same_v<T, input::WindowResized>) {
                out << "resized " << e.width << ' ' << e.height;
            } else if constexpr (std::is_same_v<T, input::FocusLost>) {
                out << "focus lost";
            } else if constexpr (std::is_same_v<T, input::FocusGained>) {
                out << "focus gained";
            } else if constexpr (std::is_same_v<T, input::Minimized>) {
                out << "minimized";
            } else if constexpr (std::is_same_v<T, input::Restored>) {
                out << "restored";
            } else if constexpr (std::is_same_v<T, input::WillEnterBackground>) {
                out << "will background";
            } else if constexpr (std::is_same_v<T, input::DidEnterBackground>) {
                out << "did background";
            } else if constexpr (std::is_same_v<T, input::WillEnterForeground>) {
                out << "will foreground";
            } else if constexpr (std::is_same_v<T, input::DidEnterForeground>) {
                out << "did foreground";
            } else if constexpr (std::is_same_v<T, input::LowMemory>) {
                out << "low memory";
            } else if constexpr (std::is_same_v<T, input::RenderTargetsReset>) {
                out << "targets reset";
            } else if constexpr (std::is_same_v<T, input::RenderDeviceReset>) {
                out << "device reset";
            } else if constexpr (std::is_same_v<T, input::Quit>) {
                out << "quit";
            }
        },
        *event);
    return out.str();
}

SDL_Event ofType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event = ofType(type);
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(Uint32 buttons, int x, int y) {
    SDL_Event event = ofType(SDL_MOUSEMOTION);
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event wheel(float y, int x, int atY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, float sideways = 0.0f) {
    SDL_Event event = ofType(SDL_MOUSEWHEEL);
    event.wheel.preciseY = y;
    event.wheel.preciseX = sideways;
    event.wheel.direction = direction;
    event.wheel.mouseX = x;
    event.wheel.mouseY = atY;
    return event;
}

SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event event = ofType(SDL_KEYDOWN);
    event.key.keysym.sym = sym;
    event.key.repeat = repeat;
    return event;
}

SDL_Event window(Uint8 what) {
    SDL_Event event = ofType(SDL_WINDOWEVENT);
    event.window.event = what;
    return event;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event = ofType(type);
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

struct Case {
    const char* what;
    SDL_Event event;
    std::string expected;
};

TEST(SdlInputTranslator, TranslatesEachKindOnce) {
    // A high-DPI window: 400 × 240 window units over 800 × 480 device pixels.
    SdlInputTranslator translator;
    translator.setWindowSize(400, 240, 800, 480);

    SDL_Event text = ofType(SDL_TEXTINPUT);
    SDL_strlcpy(text.text.text, "한", sizeof(text.text.text));
    SDL_Event editing = ofType(SDL_TEXTEDITING);
    SDL_strlcpy(editing.edit.text, "ㅎ", sizeof(editing.edit.text));
    editing.edit.start = 1;
    editing.edit.length = 0;
    char droppedName[] = "/tmp/photo.png";
    SDL_Event drop = ofType(SDL_DROPFILE);
    drop.drop.file = droppedName;

    const std::vector<Case> cases{
        {"left press", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), "down 0 200 100"},
        {"drag", mouseMotion(SDL_BUTTON_LMASK, 110, 60), "move 0 220 120"},
        {"hover is no touch", mouseMotion(0, 110, 60), "none"},
        {"left release", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 70), "up 0 240 140"},
        {"right button", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), "none"},
        {"mouse made from a touch", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
         "none"},
        {"wheel turned towards the user scrolls forward", wheel(-1.0f, 100, 50), "wheel 200 100 1"},
        {"wheel away, half a step", wheel(0.5f, 10, 20), "wheel 20 40 -0.5"},
        {"flipped wheel", wheel(2.0f, 10, 20, SDL_MOUSEWHEEL_FLIPPED), "wheel 20 40 2"},
        {"sideways turn", wheel(0.0f, 10, 20, SDL_MOUSEWHEEL_NORMAL, 1.0f), "none"},
        {"escape", key(SDLK_ESCAPE), "back"},
        {"android back", key(SDLK_AC_BACK), "back"},
        {"held escape repeats", key(SDLK_ESCAPE, 1), "none"},
        {"other key", key(SDLK_a), "none"},
        {"text", text, "text 한"},
        {"composition", editing, "editing ㅎ 1 0"},
        {"dropped file", drop, "drop /tmp/photo.png"},
        {"resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), "resized 800 480"},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), "focus lost"},
        {"focus gained", window(SDL_WINDOWEVENT_FOCUS_GAINED), "focus gained"},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), "minimized"},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), "restored"},
        {"window moved", window(SDL_WINDOWEVENT_MOVED), "none"},
        {"will background", ofType(SDL_APP_WILLENTERBACKGROUND), "will background"},
        {"did background", ofType(SDL_APP_DIDENTERBACKGROUND), "did background"},
        {"will foreground", ofType(SDL_APP_WILLENTERFOREGROUND), "will foreground"},
        {"did foreground", ofType(SDL_APP_DIDENTERFOREGROUND), "did foreground"},
        {"low memory", ofType(SDL_APP_LOWMEMORY), "low memory"},
        {"targets reset", ofType(SDL_RENDER_TARGETS_RESET), "targets reset"},
        {"device reset", ofType(SDL_RENDER_DEVICE_RESET), "device reset"},
        {"quit", ofType(SDL_QUIT), "quit"},
        {"terminating", ofType(SDL_APP_TERMINATING), "quit"},
        {"joystick", ofType(SDL_JOYAXISMOTION), "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(translator.translate(c.event)), c.expected) << c.what;
    }
}

TEST(SdlInputTranslator, FingersKeepTheirIdsAndScaleToDevicePixels) {
    SdlInputTranslator translator;
    translator.setWindowSize(400, 240, 800, 480);

    const std::vector<Case> steps{
        {"first finger", finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), "down 1 400 120"},
        {"second finger", finger(SDL_FINGERDOWN, 12, 1.0f, 1.0f), "down 2 800 480"},
        {"first moves", finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f), "move 1 200 240"},
        {"first lifts", finger(SDL_FINGERUP, 77, 0.25f, 0.5f), "up 1 200 240"},
        {"a new finger takes the freed id", finger(SDL_FINGERDOWN, 5, 0.0f, 0.0f), "down 1 0 0"},
        {"outside the screen is clamped", finger(SDL_FINGERMOTION, 12, 1.5f, -0.5f), "move 2 800 0"},
        {"unknown finger moves", finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f), "none"},
        {"unknown finger lifts", finger(SDL_FINGERUP, 99, 0.1f, 0.1f), "none"},
    };
    for (const Case& c : steps) {
        EXPECT_EQ(describe(translator.translate(c.event)), c.expected) << c.what;
    }
    EXPECT_EQ(translator.fingersDown(), 2U);
}

}  // namespace
}  // namespace engine::sdl
