#pragma once

#include "engine/core/Math.h"
#include "engine/event/Event.h"

namespace engine {

class DisplayObject;

/// "wheel": a turn of the mouse wheel (or a two-finger swipe on a touch pad), sent to the
/// topmost touchable object under the pointer and bubbling up to the root. A list or text
/// that scrolls listens for it and stops its propagation, so an outer one stays put.
class WheelEvent : public Event {
public:
    static constexpr std::string_view WHEEL = "wheel";
    /// Stage points one wheel step scrolls a list or text by, unless it has its own rule.
    static constexpr float POINTS_PER_STEP = 40.0f;

    /// @param global the pointer in stage points.
    /// @param steps the turn in wheel steps (fractions from precise devices); positive moves
    ///              the content forward, towards its end (the wheel turned towards the user).
    WheelEvent(Point global, float steps) : Event(WHEEL, true), _global(global), _steps(steps) {}

    [[nodiscard]] Point global() const { return _global; }
    [[nodiscard]] float steps() const { return _steps; }
    /// The pointer in `space`'s coordinates (null: global).
    [[nodiscard]] Point getLocation(const DisplayObject* space) const;

private:
    Point _global;
    float _steps;
};

}  // namespace engine
