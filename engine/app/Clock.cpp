#include "engine/app/Clock.h"

#include <algorithm>
#include <chrono>

namespace engine {

double SteadyClock::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FramePacer::FramePacer(Clock& clock, double frameTime)
    : _clock(clock), _frameTime(frameTime > 0.0 ? frameTime : 1.0 / 30.0), _nextFrameAt(clock.now()) {}

int FramePacer::framesDue(int maxFrames) {
    const double now = _clock.now();
    int due = 0;
    while (now >= _nextFrameAt && due < maxFrames) {
        _nextFrameAt += _frameTime;
        ++due;
    }
    if (now >= _nextFrameAt) {
        _nextFrameAt = now + _frameTime;  // fell behind: drop the backlog instead of catching up
    }
    return due;
}

double FramePacer::secondsUntilNextFrame() {
    return std::max(0.0, _nextFrameAt - _clock.now());
}

}  // namespace engine
