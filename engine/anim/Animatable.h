#pragma once

#include "engine/event/EventDispatcher.h"

#include <memory>

namespace engine {

/// Something that moves with time. Jugglers and the frame loop hold animatables without
/// owning them and skip those destroyed meanwhile (see `lifeWatch`).
class Animatable {
public:
    virtual ~Animatable() = default;
    /// Moves the object forward by `seconds` (not negative).
    virtual void advanceTime(double seconds) = 0;
    /// True once the object has nothing more to do (a finished tween or delayed call): a
    /// juggler then drops it. Clips and clocks never finish on their own.
    [[nodiscard]] virtual bool isFinished() const { return false; }

    /// Tells whether this object still exists.
    [[nodiscard]] std::weak_ptr<const void> animatableLife() const { return _life.watch(); }

protected:
    Animatable() = default;
    Animatable(const Animatable&) = default;
    Animatable& operator=(const Animatable&) = default;

private:
    LifeToken _life;
};

}  // namespace engine
