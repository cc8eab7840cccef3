#include "engine/anim/DelayedCall.h"

#include "engine/event/DeferredDestruction.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double TIME_EPSILON = 1e-9;
}

DelayedCall::DelayedCall(std::function<void()> call, double delay)
    : _call(std::move(call)), _totalTime(std::isfinite(delay) ? std::max(0.0, delay) : 0.0) {}

bool DelayedCall::isComplete() const {
    return _finished || (_hasOwner && _owner.expired());
}

void DelayedCall::advanceTime(double seconds) {
    if (!(seconds > 0.0) || isComplete()) {
        return;
    }
    _currentTime += seconds;
    if (_currentTime < _totalTime - TIME_EPSILON) {
        return;
    }
    if (_repeatCount == 1) {
        _currentTime = _totalTime;
        _finished = true;
    } else {
        // The next interval counts from this call; a long step does not fire a burst.
        _currentTime = 0.0;
        if (_repeatCount > 1) {
            --_repeatCount;
        }
    }
    // A copy: the call may destroy this object.
    const std::function<void()> call = _call;
    if (call) {
        const CallbackScope scope;
        call();
    }
}

}  // namespace engine
