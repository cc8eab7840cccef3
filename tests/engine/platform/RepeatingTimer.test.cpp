#include "engine/platform/RepeatingTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 30.0;

/// Advances `timer` frame by frame and returns the frame numbers (from 1) on which it ticked.
std::vector<int> tickFrames(RepeatingTimer& timer, int frames) {
    std::vector<int> ticked;
    int frame = 0;
    timer.onTick([&](int) { ticked.push_back(frame); });
    for (frame = 1; frame <= frames; ++frame) timer.advanceTime(kFrame);
    return ticked;
}

TEST(RepeatingTimer, TicksOnTheFramesThatReachEachInterval) {
    struct Case {
        double interval;
        int repeatCount;
        int frames;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {10.0, 1, 400, {300}},             // a ten-second time-out fires on frame 300, once
        {0.1, 0, 10, {3, 6, 9}},           // for ever
        {0.1, 2, 30, {3, 6}},              // stops after its repeat count
        {0.05, 0, 6, {2, 3, 5, 6}},        // an interval shorter than two frames: one tick per frame reached
    };
    for (const Case& c : cases) {
        RepeatingTimer timer(c.interval, c.repeatCount);
        timer.start();
        EXPECT_EQ(tickFrames(timer, c.frames), c.expected) << "interval " << c.interval;
    }
}

TEST(RepeatingTimer, OneLongStepRunsEveryTickDueAndCompletesOnce) {
    RepeatingTimer timer(1.0, 3);
    std::vector<int> counts;
    int completions = 0;
    timer.onTick([&](int count) { counts.push_back(count); });
    timer.onComplete([&] { ++completions; });
    timer.start();
    timer.advanceTime(10.0);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer.running());
    timer.advanceTime(10.0);
    EXPECT_EQ(counts.size(), 3U);
}

TEST(RepeatingTimer, StopKeepsTheCountAndResetClearsIt) {
    RepeatingTimer timer(1.0, 3);
    timer.start();
    timer.advanceTime(1.5);
    timer.stop();
    timer.advanceTime(5.0);
    EXPECT_EQ(timer.currentCount(), 1);
    timer.start();  // a full interval again, not the half left over
    timer.advanceTime(0.75);
    EXPECT_EQ(timer.currentCount(), 1);
    timer.advanceTime(0.25);
    EXPECT_EQ(timer.currentCount(), 2);
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
    EXPECT_FALSE(timer.running());
}

TEST(RepeatingTimer, AHandlerMayStopOrDestroyTheTimer) {
    RepeatingTimer stopping(1.0);
    stopping.onTick([&](int) { stopping.stop(); });
    stopping.start();
    stopping.advanceTime(5.0);
    EXPECT_EQ(stopping.currentCount(), 1);

    auto owned = std::make_unique<RepeatingTimer>(1.0);
    int ticks = 0;
    owned->onTick([&](int) {
        ++ticks;
        owned.reset();
    });
    owned->start();
    owned->advanceTime(5.0);
    EXPECT_EQ(ticks, 1);
}

TEST(RepeatingTimer, AResetAndStartInsideATickBeginsAFreshInterval) {
    // The time-out pattern: every answer resets and restarts the timer.
    RepeatingTimer timer(1.0);
    timer.onTick([&](int) {
        timer.reset();
        timer.start();
    });
    timer.start();
    timer.advanceTime(2.5);
    EXPECT_EQ(timer.currentCount(), 0);
    EXPECT_TRUE(timer.running());
}

TEST(RepeatingTimer, MeaninglessIntervalsAreRaisedToAMillisecond) {
    for (const double interval : {0.0, -5.0, std::nan("")}) {
        RepeatingTimer timer(interval, 0);
        timer.start();
        timer.advanceTime(0.01);
        EXPECT_EQ(timer.currentCount(), 10) << interval;
    }
}

}  // namespace
}  // namespace engine
