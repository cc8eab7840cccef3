#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/event/EventDispatcher.h"

namespace engine {
class Image;
class MovieClip;
class TextField;
}  // namespace engine

namespace petalia {

class Main;

/// The title screen: background, title, more-games banner, touch-to-start sign and version.
class Intro : public engine::Sprite {
public:
    /// Where the title and the banner slide to, and how long they take.
    static constexpr float TITLE_X = 300.0f;
    static constexpr double TITLE_SECONDS = 1.5;
    static constexpr float BANNER_X = 0.0f;
    static constexpr double BANNER_SECONDS = 0.8;
    /// Radians the sign's pulse advances each frame, and how far it swells.
    static constexpr float PULSE_STEP = 0.2f;
    static constexpr float PULSE_DEPTH = 0.1f;

    Intro();
    ~Intro() override;

    void setMain(Main* main) { _main = main; }
    /// Shows the screen; the first time in a run it starts the version check.
    void initialize();
    /// Hides the screen and removes its touch handlers.
    void disposeTemporarily();
    /// Makes the screen usable once the start-up requests are through.
    void initEvent();

    /// True once the touch-to-start sign is shown and a touch starts loading the player.
    [[nodiscard]] bool isTouchable() const { return _touchable; }
    /// True until the version check of this run has been started.
    [[nodiscard]] bool versionCheckDue() const { return _chkFlag; }

    [[nodiscard]] engine::MovieClip* title() const { return _title; }
    [[nodiscard]] engine::Image* touchStart() const { return _touchStart; }
    [[nodiscard]] engine::TextField* versionText() const { return _version; }

private:
    void addTouchHandlers();
    void removeTouchHandlers();
    void onBackgroundTouchEnded();
    void pulse();

    Main* _main = nullptr;
    engine::Image* _bg = nullptr;
    engine::MovieClip* _title = nullptr;
    engine::Image* _moreGames = nullptr;
    engine::Image* _touchStart = nullptr;
    engine::TextField* _version = nullptr;
    engine::ScopedListener _bgTouch;
    engine::ScopedListener _bannerTouch;
    engine::ScopedListener _pulseListener;
    bool _chkFlag = true;
    bool _touchable = false;
    float _pulseAngle = 0.0f;
};

}  // namespace petalia
