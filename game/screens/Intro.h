#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace petalia {

class Main;

/// The title screen: background, title, more-games banner, touch-to-start sign and version.
class Intro : public engine::Sprite {
public:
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

private:
    Main* _main = nullptr;
    bool _touchable = false;
};

}  // namespace petalia
