#include "engine/skeleton/Timeline.h"

#include <gtest/gtest.h>

namespace {

using engine::skeleton::DisplayKeyframe;
using engine::skeleton::TweenKeyframe;

struct EaseCase {
    double progress;
    double tweenEasing;
    double expected;
};

TEST(TweenEasing, BlendsLinearProgressWithTheEasedCurveByTheAmount) {
    const EaseCase cases[] = {
        {0.5, 0.0, 0.5},         // linear
        {0.5, 1.0, 0.75},        // full ease-out: 1 - (1 - 0.5)^2
        {0.5, 0.5, 0.625},       // half-way between 0.5 and 0.75
        {0.5, -1.0, 0.25},       // full ease-in: 0.5^2
        {0.5, -0.5, 0.375},      // half-way between 0.5 and 0.25
        {0.25, 2.0, 0.1464466},  // full in-out: (1 - cos(pi/4)) / 2
        {0.25, 1.5, 0.1982233},  // half-way between 0.25 and 0.1464466
        {0.75, 2.0, 0.8535534},  // in-out is symmetric about the middle
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(engine::skeleton::easeTween(c.progress, c.tweenEasing), c.expected, 1e-6)
            << "p=" << c.progress << " easing=" << c.tweenEasing;
    }
    for (const double easing : {-1.0, -0.3, 0.0, 0.4, 1.0, 1.7, 2.0}) {
        EXPECT_DOUBLE_EQ(engine::skeleton::easeTween(0.0, easing), 0.0) << easing;
        EXPECT_DOUBLE_EQ(engine::skeleton::easeTween(1.0, easing), 1.0) << easing;
    }
}

TEST(TweenSampling, TweensBetweenKeyframesStepsWithoutEasingAndHoldsTheEnds) {
    // 0..10 linear x 0 -> 20, 10..20 step at x 20 (no easing), 20: x -6 (last keyframe).
    const std::vector<TweenKeyframe> frames = {
        {0.0, 10.0, 0.0, 0.0, 100.0},
        {10.0, 10.0, std::nullopt, 20.0, 50.0},
        {20.0, 0.0, std::nullopt, -6.0, 0.0},
    };
    struct Case {
        double frame;
        double x;
        double y;
    };
    const Case cases[] = {
        {-3.0, 0.0, 100.0},  // before the start the first keyframe holds
        {0.0, 0.0, 100.0},   {5.0, 10.0, 75.0},  {9.5, 19.0, 52.5},
        {10.0, 20.0, 50.0},  {19.99, 20.0, 50.0},  // a keyframe without easing holds its value
        {20.0, -6.0, 0.0},   {400.0, -6.0, 0.0},   // the last keyframe holds
    };
    for (const auto& c : cases) {
        const auto sample = engine::skeleton::sampleTween(frames, c.frame, {});
        EXPECT_NEAR(sample.a, c.x, 1e-9) << "frame " << c.frame;
        EXPECT_NEAR(sample.b, c.y, 1e-9) << "frame " << c.frame;
    }
    const auto rest = engine::skeleton::sampleTween({}, 3.0, {1.0, 1.0});
    EXPECT_EQ(rest.a, 1.0);
    EXPECT_EQ(rest.b, 1.0);
}

TEST(TweenSampling, EasedKeyframeUsesItsOwnEasing) {
    // Ease-out (1) from 0 to 100 over 10 frames: at frame 5, 100 * 0.75.
    const std::vector<TweenKeyframe> frames = {{0.0, 10.0, 1.0, 0.0, 0.0}, {10.0, 0.0, std::nullopt, 100.0, 0.0}};
    EXPECT_NEAR(engine::skeleton::sampleTween(frames, 5.0, {}).a, 75.0, 1e-9);
}

TEST(DisplayTimeline, DisplayChangesAreSteps) {
    const std::vector<DisplayKeyframe> frames = {{0.0, 4.0, 0, ""}, {4.0, 0.0, 0, ""}, {4.0, 6.0, 2, "open"}, {10.0, 0.0, -1, ""}};
    struct Case {
        double frame;
        int displayIndex;
    };
    // Of two keyframes on the same frame, the later one is in force.
    const Case cases[] = {{0.0, 0}, {3.99, 0}, {4.0, 2}, {9.9, 2}, {10.0, -1}, {99.0, -1}};
    for (const auto& c : cases) {
        const DisplayKeyframe* key = engine::skeleton::displayKeyframeAt(frames, c.frame);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->displayIndex, c.displayIndex) << "frame " << c.frame;
    }
    EXPECT_EQ(engine::skeleton::displayKeyframeAt({}, 1.0), nullptr);
}

}  // namespace
