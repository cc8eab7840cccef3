#pragma once

#include "engine/app/Clock.h"

namespace engine::headless {

/// A clock that moves only when told to.
class VirtualClock final : public Clock {
public:
    [[nodiscard]] double now() override { return _now; }
    void advance(double seconds) { _now += seconds; }

private:
    double _now = 0.0;
};

}  // namespace engine::headless
