#pragma once

#include "engine/anim/Animatable.h"

#include <functional>

namespace engine {

/// A timer that ticks every `interval` seconds of the time it is advanced by, `repeatCount`
/// times (0: for ever), then completes. It runs on virtual time: the frame loop (or a test)
/// advances it like any other animatable, so ticks land on exact frames. Callbacks run inside
/// advanceTime and may stop, reset or restart the timer.
class RepeatingTimer final : public Animatable {
public:
    /// Called after each tick with the number of ticks so far (1 for the first).
    using TickHandler = std::function<void(int count)>;

    /// `intervalSeconds` below one millisecond (or not a number) is raised to one millisecond.
    explicit RepeatingTimer(double intervalSeconds, int repeatCount = 0);

    /// Starts counting a full interval from now; a completed timer starts a fresh run.
    void start();
    /// Stops without forgetting the ticks counted; start() resumes with a full interval.
    void stop();
    /// Stops and sets the tick count back to 0.
    void reset();

    void advanceTime(double seconds) override;

    void setInterval(double intervalSeconds);
    void setRepeatCount(int repeatCount) { _repeatCount = repeatCount < 0 ? 0 : repeatCount; }
    void onTick(TickHandler handler) { _onTick = std::move(handler); }
    /// Called once the last of `repeatCount` ticks has run.
    void onComplete(std::function<void()> handler) { _onComplete = std::move(handler); }

    [[nodiscard]] double interval() const { return _interval; }
    [[nodiscard]] int repeatCount() const { return _repeatCount; }
    [[nodiscard]] int currentCount() const { return _count; }
    [[nodiscard]] bool running() const { return _running; }

private:
    double _interval = 1.0;
    int _repeatCount = 0;
    int _count = 0;
    double _elapsed = 0.0;
    bool _running = false;
    // Bumped by start/stop/reset so a callback's change of state ends the current advance.
    unsigned _generation = 0;
    TickHandler _onTick;
    std::function<void()> _onComplete;
};

}  // namespace engine
