#pragma once

#include <functional>

namespace engine {

class Clock;
class HttpClient;

/// The rule for HTTP in headless runs, whose frames are virtual (1/30 s each) and otherwise
/// run back to back: while a request is outstanding, a frame starts no sooner than one frame
/// time of real time after the previous one did, and earlier only once every answer is in.
/// The answers are delivered (`HttpClient::poll`) while it waits. So virtual time never runs
/// ahead of real time while the program waits for a server: a time-out counted in frames or
/// on a `RepeatingTimer` runs out no sooner than it would for a player, and an answer that
/// comes within a frame time is applied at the next frame, as it would be on a screen.
/// Headless runs with no request outstanding keep running at full speed.
class RequestPacer {
public:
    /// Sleeps for the given seconds; the real sleep by default (tests pass their own).
    using Sleep = std::function<void(double seconds)>;

    /// `clock` reads real time (tests pass a fake one moved by `sleep`). Both references must
    /// outlive the pacer.
    RequestPacer(HttpClient& http, Clock& clock, double frameTime, Sleep sleep = {});

    /// Call right before each frame; returns once the frame may start.
    void beforeFrame();

private:
    HttpClient& _http;
    Clock& _clock;
    double _frameTime;
    Sleep _sleep;
    double _previousFrameAt = -1.0;
};

}  // namespace engine
