#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/event/EventDispatcher.h"

namespace engine {
class Image;
}

namespace petalia {

/// The loading indicator: a veil over the whole stage that takes every touch, and a spinner.
/// Placed by its owner at the stage's centre.
class PopLoading : public engine::Sprite {
public:
    static constexpr float VEIL_ALPHA = 0.3f;
    /// Radians the spinner turns each frame.
    static constexpr float SPIN_STEP = 0.4f;

    PopLoading();
    ~PopLoading() override;

    /// Shows the veil and starts the spinner.
    void init();
    /// Hides it and stops the spinner.
    void destroy();

    [[nodiscard]] engine::Image* spinner() const { return _spinner; }

private:
    engine::Image* _spinner = nullptr;
    engine::ScopedListener _spinListener;
};

}  // namespace petalia
