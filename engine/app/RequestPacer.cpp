#include "engine/app/RequestPacer.h"

#include "engine/app/Clock.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace engine {
namespace {
// How often the client is polled while a frame waits for answers.
constexpr double kPollInterval = 0.001;
}  // namespace

RequestPacer::RequestPacer(HttpClient& http, Clock& clock, double frameTime, Sleep sleep)
    : _http(http), _clock(clock), _frameTime(frameTime), _sleep(std::move(sleep)) {
    if (!_sleep) {
        _sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    }
}

void RequestPacer::beforeFrame() {
    if (_previousFrameAt >= 0.0) {
        const double earliest = _previousFrameAt + _frameTime;
        while (_http.pending() > 0) {
            const double now = _clock.now();
            if (now >= earliest) break;
            _sleep(std::min(kPollInterval, earliest - now));
            _http.poll();  // an answer may send the next request, which keeps the frame waiting
        }
    }
    _previousFrameAt = _clock.now();
}

}  // namespace engine
