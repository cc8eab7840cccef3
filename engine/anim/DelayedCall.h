#pragma once

#include "engine/anim/Animatable.h"

#include <functional>
#include <memory>

namespace engine {

/// Calls a function once `delay` seconds have passed: on the first update at or after that
/// time. Repeats `repeatCount` times (0 = forever) with the same delay in between. The
/// function runs inside a `CallbackScope` and may destroy this object.
class DelayedCall : public Animatable {
public:
    DelayedCall(std::function<void()> call, double delay);

    void advanceTime(double seconds) override;
    [[nodiscard]] bool isComplete() const;
    [[nodiscard]] bool isFinished() const override { return isComplete(); }
    void setRepeatCount(int count) { _repeatCount = count; }
    /// Ties the call to an owner's life (see `LifeToken`): once the owner is gone the call
    /// never runs again and counts as complete, so its juggler drops it.
    void setOwner(std::weak_ptr<const void> owner) {
        _owner = std::move(owner);
        _hasOwner = true;
    }
    [[nodiscard]] int repeatCount() const { return _repeatCount; }
    [[nodiscard]] double totalTime() const { return _totalTime; }
    [[nodiscard]] double currentTime() const { return _currentTime; }

private:
    std::function<void()> _call;
    double _totalTime;
    double _currentTime = 0.0;
    int _repeatCount = 1;
    bool _finished = false;
    bool _hasOwner = false;
    std::weak_ptr<const void> _owner;
};

}  // namespace engine
