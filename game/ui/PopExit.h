#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/net/HttpClient.h"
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
/// orientation, with the advertising rectangle and four icons of the maker's games picked at
/// random. The back key opens it and closes it again; OK quits, cancel goes back to the game.
/// Its owner places it at the window's centre.
class PopExit : public engine::Sprite, public SingleInstance<PopExit> {
public:
    using SingleInstance<PopExit>::getInstance;

    /// Frames of the board: portrait and landscape.
    static constexpr int PORTRAIT_FRAME = 5;
    static constexpr int LANDSCAPE_FRAME = 6;
    static constexpr float DIM_ALPHA = 0.7f;
    static constexpr float PORTRAIT_BUTTON_SCALE = 0.7f;
    /// At ±320 the buttons' pictures would reach past the board's edge at full size.
    static constexpr float LANDSCAPE_BUTTON_SCALE = 0.8f;

    PopExit();
    ~PopExit() override;

    static constexpr int MOST_ICONS = 8;
    static constexpr int SHOWN_ICONS = 4;
    static constexpr int MOST_RETRIES = 5;
    static constexpr float ICON_STEP = 106;

    void setMain(Main* main) { _main = main; }
    /// The icon list of the version check: up to eight slots, their pictures loaded from the
    /// portal (a failed load is tried again 3 s later, five times at most).
    void loadIcon(const nlohmann::json& arr);
    /// Opens the popup, or closes it when it is open.
    void init();
    /// Quits the application at once.
    void exitFunc();

    [[nodiscard]] bool isOpen() const { return _open; }
    [[nodiscard]] bool isPortrait() const { return _portrait; }
    /// The board's frame of the last opening: PORTRAIT_FRAME or LANDSCAPE_FRAME.
    [[nodiscard]] int boardFrame() const { return _portrait ? PORTRAIT_FRAME : LANDSCAPE_FRAME; }
    [[nodiscard]] FormClip* okButton() const { return _ok; }
    [[nodiscard]] const engine::Image* board() const { return _board; }
    [[nodiscard]] FormClip* cancelButton() const { return _cancel; }

    /// One icon slot: its picture, its game's code and link, and its load attempts.
    struct IconSlot {
        engine::Image* image = nullptr;
        std::string thumbnail;
        std::string code;
        std::string url;
        int retry = 0;
        engine::HttpRequestId loading = 0;
    };
    [[nodiscard]] const std::vector<IconSlot>& icons() const { return _icons; }
    /// The codes of the icons drawn now (their pictures arrived), left to right.
    [[nodiscard]] std::vector<std::string> shownIcons() const;

private:
    void open();
    void close();
    void loadSlot(std::size_t index);
    void layoutIcons();

    Main* _main = nullptr;
    engine::Image* _board = nullptr;
    FormClip* _ok = nullptr;
    FormClip* _cancel = nullptr;
    engine::ScopedListener _okListener;
    engine::ScopedListener _cancelListener;
    std::vector<IconSlot> _icons;
    std::vector<std::size_t> _order;  // slot indices in the order of the last shuffle
    std::vector<engine::ScopedListener> _iconListeners;
    bool _open = false;
    bool _portrait = false;
};

}  // namespace petalia
