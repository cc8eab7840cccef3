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
