#pragma once

#include "engine/core/Math.h"
#include "engine/event/TouchEvent.h"

#include <memory>
#include <vector>

namespace engine {

class Stage;

/// Turns finger positions (device pixels) into touch events on the display list. A finger
/// is routed to the topmost touchable object under it at BEGAN; its MOVED and ENDED go to
/// that same object, even if it moved away or was removed from the stage.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : _stage(stage) {}

    /// Starts a touch. A finger still held (its lift was lost) is first ended where it last
    /// was, as a cancelled touch.
    void fingerDown(int fingerId, Point device);
    void fingerMove(int fingerId, Point device);
    void fingerUp(int fingerId, Point device);
    /// Ends every finger where it last was, as cancelled touches (e.g. when the application
    /// loses focus); their later moves and lifts are ignored.
    void cancelAll();
    /// Sends a wheel turn of `steps` to the topmost touchable object under the pointer (a
    /// `WheelEvent`, in the space of the layer it lies on, like a finger's position).
    void wheel(Point device, float steps);

    [[nodiscard]] std::size_t activeTouches() const { return _fingers.size(); }

private:
    struct Finger {
        Touch touch;
        bool onNativeLayer = false;
    };

    Finger* find(int fingerId);
    void update(Finger& finger, TouchPhase phase, Point device);
    void dispatch(Finger& finger);
    void cancel(Finger finger);

    Stage& _stage;
    std::vector<Finger> _fingers;
};

}  // namespace engine
