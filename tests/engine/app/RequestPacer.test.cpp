#include "engine/app/RequestPacer.h"

#include "engine/app/Clock.h"
#include "engine/app/FrameLoop.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/headless/VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

constexpr double kFrame = FrameLoop::FRAME_TIME;

/// Real time played by a virtual clock: sleeping moves it, and a hook sees each moment.
struct FakeRealTime {
    headless::VirtualClock clock;
    double slept = 0.0;
    std::function<void(double now)> onSleep;

    RequestPacer::Sleep sleeper() {
        return [this](double seconds) {
            clock.advance(seconds);
            slept += seconds;
            if (onSleep) onSleep(clock.now());
        };
    }
};

TEST(RequestPacer, FramesRunBackToBackWithNoRequestOutstanding) {
    FakeHttpClient http;
    FakeRealTime time;
    RequestPacer pacer(http, time.clock, kFrame, time.sleeper());
    for (int i = 0; i < 5; ++i) pacer.beforeFrame();
    EXPECT_EQ(time.slept, 0.0);
}

TEST(RequestPacer, AnOutstandingRequestHoldsEachFrameToRealTime) {
    FakeHttpClient http;
    FakeRealTime time;
    RequestPacer pacer(http, time.clock, kFrame, time.sleeper());
    pacer.beforeFrame();
    http.get("http://127.0.0.1/slow", 10.0);  // never answered
    for (int i = 0; i < 30; ++i) pacer.beforeFrame();
    // Thirty virtual frames took a real second: a one-second time-out runs out no sooner.
    EXPECT_NEAR(time.clock.now(), 30 * kFrame, 1e-9);

    // Time spent elsewhere (drawing a slow frame) counts towards the wait.
    time.clock.advance(kFrame);
    const double before = time.slept;
    pacer.beforeFrame();
    EXPECT_EQ(time.slept, before);
}

TEST(RequestPacer, AnAnswerEndsTheWaitAndIsDeliveredBeforeTheFrame) {
    FakeHttpClient http;
    FakeRealTime time;
    RequestPacer pacer(http, time.clock, kFrame, time.sleeper());
    pacer.beforeFrame();
    bool answered = false;
    const HttpRequestId id = http.get("http://127.0.0.1/quick", 10.0, [&](const HttpResponse&) { answered = true; });
    time.onSleep = [&](double now) {
        if (now >= 0.005) http.respond(id, 200, "ok");  // the server answers after 5 ms
    };
    pacer.beforeFrame();
    EXPECT_TRUE(answered);
    EXPECT_LT(time.clock.now(), kFrame);  // did not wait out the whole frame
    EXPECT_EQ(http.pending(), 0U);
}

}  // namespace
}  // namespace engine
