#pragma once

namespace engine {

/// A source of time in seconds, counted from an arbitrary origin.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double now() = 0;
};

/// Real time from the steady clock.
class SteadyClock final : public Clock {
public:
    [[nodiscard]] double now() override;
};

/// Paces frames at a fixed rate against a clock: how many frames are due, how long to wait.
class FramePacer {
public:
    FramePacer(Clock& clock, double frameTime);
    /// Frames due since the previous call (at most `maxFrames`, so a long stall does not
    /// replay a burst of frames).
    [[nodiscard]] int framesDue(int maxFrames = 4);
    /// Seconds until the next frame is due (0 when one is due now).
    [[nodiscard]] double secondsUntilNextFrame();

private:
    Clock& _clock;
    double _frameTime;
    double _nextFrameAt;
};

}  // namespace engine
