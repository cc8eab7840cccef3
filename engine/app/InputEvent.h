#pragma once

#include <string>
#include <variant>

namespace engine {

/// Platform input, translated once by the backend into these small structs. Positions are
/// in device pixels of the window; the mouse is finger 0.
namespace input {
struct PointerDown { int fingerId = 0; float x = 0.0f; float y = 0.0f; };
struct PointerMove { int fingerId = 0; float x = 0.0f; float y = 0.0f; };
struct PointerUp { int fingerId = 0; float x = 0.0f; float y = 0.0f; };
/// A wheel turn at the pointer; positive `steps` move the content forward (towards its end).
struct Wheel { float x = 0.0f; float y = 0.0f; float steps = 0.0f; };
/// The device back key (Escape on the desktop).
struct KeyBack {};
/// Committed text from the keyboard or input method (UTF-8).
struct TextInput { std::string text; };
/// An input method's composition in progress; `start`/`length` select within it.
struct TextEditing { std::string text; int start = 0; int length = 0; };
/// A pasted text (the clipboard's, on the paste shortcut).
struct TextPaste { std::string text; };
/// An editing key of a text field; while no field has the focus nothing takes it.
struct EditKey {
    enum class Kind { Backspace, Delete, Left, Right, Home, End, Enter };
    Kind kind = Kind::Backspace;
};
struct FileDropped { std::string path; };
/// The window's new size in device pixels.
struct WindowResized { int width = 0; int height = 0; };
struct FocusLost {};
struct FocusGained {};
struct Minimized {};
struct Restored {};
struct WillEnterBackground {};
struct DidEnterBackground {};
struct WillEnterForeground {};
struct DidEnterForeground {};
struct LowMemory {};
/// The GPU's render targets were reset: textures drawn into must be redrawn.
struct RenderTargetsReset {};
/// The GPU device was lost: every texture must be re-uploaded.
struct RenderDeviceReset {};
struct Quit {};
}  // namespace input

using InputEvent = std::variant<input::PointerDown, input::PointerMove, input::PointerUp, input::Wheel, input::KeyBack,
                                input::TextInput, input::TextEditing, input::TextPaste, input::EditKey,
                                input::FileDropped, input::WindowResized, input::FocusLost, input::FocusGained,
                                input::Minimized, input::Restored, input::WillEnterBackground,
                                input::DidEnterBackground, input::WillEnterForeground, input::DidEnterForeground,
                                input::LowMemory, input::RenderTargetsReset, input::RenderDeviceReset, input::Quit>;

}  // namespace engine
