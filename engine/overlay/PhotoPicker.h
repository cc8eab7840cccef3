#pragma once

#include "engine/display/DisplayObjectContainer.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ScrollPane;
class TextField;

/// The words the picker shows (the engine knows no language).
struct PhotoPickerTexts {
    std::string title = "Pick a picture, or drop one on the window";
    std::string cancel = "Cancel";
    std::string none = "No pictures in the pictures folder";
};

/// The desktop's photo picker: a list of the pictures of a folder over the game, dragged by a
/// finger or the wheel, a tap picking one, and a cancel button. Meant for the native layer
/// (device pixels): it lays itself out in stage points scaled by the stage's factors. Rows are
/// named "photoRow0", "photoRow1", ...; the button "photoCancel".
class PhotoPicker final : public Sprite {
public:
    static constexpr float ROW_HEIGHT = 36.0f;

    PhotoPicker();

    void setTexts(PhotoPickerTexts texts) { _texts = std::move(texts); }
    /// Shows `pictures`; `onDone` receives the one tapped, or nothing for cancel.
    void open(std::vector<std::filesystem::path> pictures, std::function<void(std::optional<std::filesystem::path>)> onDone);
    /// Hides it without an answer (a picture dropped on the window answered instead).
    void close();
    [[nodiscard]] bool isOpen() const { return visible(); }
    [[nodiscard]] const std::vector<std::filesystem::path>& pictures() const { return _pictures; }

private:
    void finish(std::optional<std::filesystem::path> picked);

    PhotoPickerTexts _texts;
    std::vector<std::filesystem::path> _pictures;
    std::function<void(std::optional<std::filesystem::path>)> _onDone;
    TextField* _title = nullptr;
    TextField* _cancelLabel = nullptr;
    ScrollPane* _list = nullptr;
};

}  // namespace engine
