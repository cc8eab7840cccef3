#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/event/EventDispatcher.h"
#include "game/util/SingleInstance.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine

namespace petalia {

class FormClip;
class Main;

/// The exit confirmation on the native layer, laid out for the window's real size and
/// orientation. The back key opens it and closes it again; OK quits, cancel goes back to the
/// game. Its owner places it at the window's centre.
class PopExit : public engine::Sprite, public SingleInstance<PopExit> {
public:
    using SingleInstance<PopExit>::getInstance;

    /// Frames of the board: portrait and landscape.
    static constexpr int PORTRAIT_FRAME = 5;
    static constexpr int LANDSCAPE_FRAME = 6;
    static constexpr float DIM_ALPHA = 0.7f;
    static constexpr float PORTRAIT_BUTTON_SCALE = 0.7f;

    PopExit();
    ~PopExit() override;

    void setMain(Main* main) { _main = main; }
    /// Opens the popup, or closes it when it is open.
    void init();
    /// Quits the application at once.
    void exitFunc();

    [[nodiscard]] bool isOpen() const { return _open; }
    [[nodiscard]] bool isPortrait() const { return _portrait; }
    [[nodiscard]] FormClip* okButton() const { return _ok; }
    [[nodiscard]] FormClip* cancelButton() const { return _cancel; }

private:
    void open();
    void close();

    Main* _main = nullptr;
    engine::Image* _board = nullptr;
    engine::TextField* _text = nullptr;
    FormClip* _ok = nullptr;
    FormClip* _cancel = nullptr;
    engine::EventDispatcher::ListenerId _okListener = 0;
    engine::EventDispatcher::ListenerId _cancelListener = 0;
    bool _open = false;
    bool _portrait = false;
};

}  // namespace petalia
