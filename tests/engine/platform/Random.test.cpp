#include "engine/platform/Random.h"

#include <gtest/gtest.h>

namespace {

struct DrawCase {
    double r;
    int m;
    int wholeFrom1;
};

TEST(Random, WholeNumberFromOneIsFloorOfDrawTimesRangePlusOne) {
    const DrawCase cases[] = {
        {0.0, 10, 1}, {0.0999, 10, 1}, {0.1, 10, 2}, {0.95, 10, 10}, {0.999999, 10, 10},
        {0.5, 1, 1},  {1.0, 10, 10},   {0.5, 0, 1},
    };
    for (const auto& c : cases) {
        engine::ScriptedRandom random({c.r});
        EXPECT_EQ(random.wholeFrom1(c.m), c.wholeFrom1) << "r=" << c.r << " m=" << c.m;
    }
}

TEST(Random, SuccessNeedsTheNumberStrictlyBelowTheRate) {
    // With range 100: r = 0.295 draws 30, which fails a rate of 30 and passes a rate of 31.
    engine::ScriptedRandom random({0.295, 0.295, 0.0});
    EXPECT_FALSE(random.succeeds(30));
    EXPECT_TRUE(random.succeeds(31));
    EXPECT_FALSE(random.succeeds(1));  // the smallest number drawn is 1, never below 1
}

TEST(Random, ScriptedRandomFallsBackWhenItsQueueRunsOut) {
    engine::ScriptedRandom random({0.25}, 0.75);
    EXPECT_DOUBLE_EQ(random.next(), 0.25);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_DOUBLE_EQ(random.next(), 0.75);
}

TEST(Random, DefaultRandomStaysInHalfOpenUnitRange) {
    engine::DefaultRandom random(42);
    for (int i = 0; i < 10000; ++i) {
        const double r = random.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

}  // namespace
