#include "engine/platform/RepeatingTimer.h"

#include "engine/event/DeferredDestruction.h"

#include <cmath>

namespace engine {
namespace {
constexpr double kMinimumInterval = 0.001;
// Frame times such as 1/30 s do not add up exactly in binary; a tick due within this margin
// belongs to the frame that reaches it.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

RepeatingTimer::RepeatingTimer(double intervalSeconds, int repeatCount) {
    setInterval(intervalSeconds);
    setRepeatCount(repeatCount);
}

void RepeatingTimer::setInterval(double intervalSeconds) {
    _interval = (std::isfinite(intervalSeconds) && intervalSeconds >= kMinimumInterval) ? intervalSeconds
                                                                                        : kMinimumInterval;
}

void RepeatingTimer::start() {
    if (_repeatCount > 0 && _count >= _repeatCount) _count = 0;
    _running = true;
    _elapsed = 0.0;
    ++_generation;
}

void RepeatingTimer::stop() {
    _running = false;
    ++_generation;
}

void RepeatingTimer::reset() {
    stop();
    _count = 0;
    _elapsed = 0.0;
}

void RepeatingTimer::advanceTime(double seconds) {
    if (!_running || !(seconds > 0.0)) return;
    const auto life = animatableLife();
    const unsigned generation = _generation;
    _elapsed += seconds;
    while (_running && _generation == generation && _elapsed + kTimeTolerance >= _interval) {
        _elapsed -= _interval;
        ++_count;
        const bool last = _repeatCount > 0 && _count >= _repeatCount;
        if (last) _running = false;
        if (_onTick) {
            const TickHandler tick = _onTick;  // the handler may replace itself or destroy the timer
            const CallbackScope scope;
            tick(_count);
        }
        if (life.expired()) return;
        if (last) {
            _elapsed = 0.0;
            if (_onComplete) {
                const std::function<void()> complete = _onComplete;
                const CallbackScope scope;
                complete();
            }
            return;
        }
    }
}

}  // namespace engine
