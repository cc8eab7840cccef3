#include "engine/skeleton/WorldClock.h"

#include "engine/skeleton/Factory.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using engine::skeleton::Armature;
using engine::skeleton::WorldClock;
using Clock = std::chrono::steady_clock;

// One looping animation of 100 frames at 10 frames per second.
constexpr const char* kSpinner = R"({"frameRate": 10, "armature": [{"name": "spinner", "bone": [{"name": "b"}],
    "animation": [{"name": "spin", "duration": 100, "playTimes": 0}], "defaultActions": [{"gotoAndPlay": "spin"}]}]})";

class WorldClockTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(factory.parseSkeletonData(kSpinner, "spinner")); }

    std::unique_ptr<Armature> spinner() {
        auto armature = factory.buildArmature("spinner");
        if (!armature) throw std::runtime_error("spinner not built");
        return armature;
    }

    engine::skeleton::Factory factory;
};

TEST_F(WorldClockTest, AdvancesEveryArmatureByTheScaledTime) {
    auto first = spinner();
    auto second = spinner();
    auto outside = spinner();
    WorldClock clock;
    clock.add(first.get());
    clock.add(second.get());
    clock.add(second.get());  // once only
    EXPECT_EQ(clock.size(), 2u);
    EXPECT_TRUE(clock.contains(first.get()));
    EXPECT_FALSE(clock.contains(outside.get()));

    clock.advanceTime(0.5);
    clock.setTimeScale(2.0);
    clock.advanceTime(0.25);
    // 0.5 s + 2 · 0.25 s = 1 s at 10 frames per second.
    EXPECT_NEAR(first->animation().currentFrame(), 10.0, 1e-9);
    EXPECT_NEAR(second->animation().currentFrame(), 10.0, 1e-9);
    EXPECT_EQ(outside->animation().currentFrame(), 0.0);
}

TEST_F(WorldClockTest, NegativeTimeIsTheTimeSinceThePreviousCall) {
    Clock::time_point now{};
    WorldClock clock([&now] { return now; });
    auto armature = spinner();
    clock.add(armature.get());

    now += std::chrono::seconds(5);
    clock.advanceTime(-1.0);  // the first call has no previous one: nothing passes
    EXPECT_EQ(armature->animation().currentFrame(), 0.0);
    now += std::chrono::milliseconds(300);
    clock.advanceTime(-1.0);
    EXPECT_NEAR(armature->animation().currentFrame(), 3.0, 1e-9);
    now += std::chrono::milliseconds(100);
    clock.advanceTime(0.5);  // a given time ignores the real clock but still marks the call
    now += std::chrono::milliseconds(200);
    clock.advanceTime(-1.0);
    EXPECT_NEAR(armature->animation().currentFrame(), 3.0 + 5.0 + 2.0, 1e-9);
}

TEST_F(WorldClockTest, NegativeTimeFollowsTheRealSteadyClock) {
    WorldClock clock;
    auto armature = spinner();
    clock.add(armature.get());
    const auto beforeFirst = Clock::now();
    clock.advanceTime(-1.0);
    const auto afterFirst = Clock::now();
    EXPECT_EQ(armature->animation().currentFrame(), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // some real time to measure, not a wait for anything
    const auto beforeSecond = Clock::now();
    clock.advanceTime(-1.0);
    const auto afterSecond = Clock::now();
    // The time that passed between the calls lies between these two spans, at 10 frames a second.
    const auto frames = [](Clock::duration span) { return 10.0 * std::chrono::duration<double>(span).count(); };
    EXPECT_GE(armature->animation().currentFrame(), frames(beforeSecond - afterFirst));
    EXPECT_LE(armature->animation().currentFrame(), frames(afterSecond - beforeFirst));
    EXPECT_GT(armature->animation().currentFrame(), 0.0);
}

TEST_F(WorldClockTest, ArmaturesRemovedOrDestroyedDuringATickAreSkipped) {
    auto first = spinner();
    auto second = spinner();
    auto third = spinner();
    WorldClock clock;
    clock.add(first.get());
    clock.add(second.get());
    clock.add(third.get());
    // The first armature's pass ends in this tick; its listener drops the second and destroys the third.
    first->addEventListener(Armature::LOOP_COMPLETE, [&](engine::Event&) {
        EXPECT_TRUE(clock.remove(second.get()));
        third.reset();
    });
    clock.advanceTime(10.5);  // 105 frames: the first armature's pass ends and it moves on to frame 5
    EXPECT_NEAR(first->animation().currentFrame(), 5.0, 1e-9);
    EXPECT_EQ(second->animation().currentFrame(), 0.0);
    EXPECT_EQ(clock.size(), 1u);
    EXPECT_EQ(second->clock(), nullptr);
    EXPECT_FALSE(clock.remove(second.get()));
}

TEST_F(WorldClockTest, AnAdvanceStartedByAListenerLeavesTheOuterAdvanceItsOwnList) {
    auto first = spinner();
    auto second = spinner();
    auto late = spinner();
    WorldClock clock;
    clock.add(first.get());
    clock.add(second.get());
    // The first armature's pass ends in the outer advance; its listener adds an armature and
    // advances the clock itself, which takes in the newcomer.
    first->addEventListener(Armature::LOOP_COMPLETE, [&](engine::Event&) {
        clock.add(late.get());
        clock.advanceTime(1.0);
    });
    clock.advanceTime(10.5);
    // The outer advance still goes on to the second armature, and not to the newcomer.
    EXPECT_NEAR(second->animation().currentFrame(), 15.0, 1e-9);  // 1 s + 10.5 s, one pass of 10 s
    EXPECT_NEAR(late->animation().currentFrame(), 10.0, 1e-9);
    clock.advanceTime(0.5);
    EXPECT_NEAR(late->animation().currentFrame(), 15.0, 1e-9);
}

TEST_F(WorldClockTest, ClockAndArmatureLetGoOfEachOther) {
    auto armature = spinner();
    {
        WorldClock clock;
        clock.add(armature.get());
        EXPECT_EQ(armature->clock(), &clock);
        WorldClock other;
        other.add(armature.get());  // moves over
        EXPECT_FALSE(clock.contains(armature.get()));
        EXPECT_EQ(armature->clock(), &other);
    }
    EXPECT_EQ(armature->clock(), nullptr);

    WorldClock clock;
    clock.add(armature.get());
    armature.reset();
    EXPECT_EQ(clock.size(), 0u);
    clock.advanceTime(1.0);
}

}  // namespace
