#pragma once

#include "engine/core/Math.h"
#include "engine/event/Event.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class DisplayObject;

enum class TouchPhase { HOVER, BEGAN, MOVED, ENDED };

/// One finger's state. Positions are in the space of the layer the finger touches: stage
/// points on the stage, device pixels on the native layer.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    float globalX = 0.0f;
    float globalY = 0.0f;
    float previousGlobalX = 0.0f;
    float previousGlobalY = 0.0f;
    /// The object hit at BEGAN; MOVED and ENDED keep it. It may have been destroyed by a
    /// listener since: dereference it only while `targetAlive()`.
    DisplayObject* target = nullptr;
    /// Tells whether `target` still exists (set with it).
    std::weak_ptr<const void> targetLife;
    /// Set on an ENDED that no finger lift made: the window lost focus, or the same finger
    /// pressed again before its lift arrived. The touch ends where it last was; buttons do
    /// not trigger on it.
    bool cancelled = false;

    [[nodiscard]] bool targetAlive() const { return target != nullptr && !targetLife.expired(); }

    /// The position in `space`'s coordinates (null: global).
    [[nodiscard]] Point getLocation(const DisplayObject* space) const;
    [[nodiscard]] Point getPreviousLocation(const DisplayObject* space) const;
};

/// "touch": bubbles from the touched object up to the root. Holds the touch that changed.
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches);

    [[nodiscard]] const std::vector<Touch>& touches() const { return _touches; }
    /// The first touch whose target is `target` or inside it, in `phase` when given. A touch
    /// whose target was destroyed (by a listener of this very event, say) matches nothing.
    [[nodiscard]] const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    [[nodiscard]] std::vector<const Touch*> getTouches(const DisplayObject* target,
                                                       std::optional<TouchPhase> phase = std::nullopt) const;
    /// Whether `target` (or something inside it) is touched at all.
    [[nodiscard]] bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<Touch> _touches;
};

}  // namespace engine
