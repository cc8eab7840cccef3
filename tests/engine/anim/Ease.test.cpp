/*
 * Checks the easing curves against values worked out by hand. A parameterized table takes every
 * listed curve through 0, ½ and 1, and further rows probe the separate pieces of the piecewise
 * ones, where the midpoint says little. The last tests cover the symmetry of in-out curves and the
 * lookup of curves by name. The tests share no state, so they can run in any order.
 */
#include "engine/anim/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// One curve of the table. `name` also becomes the test's name through the generator at the end of
// the instantiation, so it must be unique and made of letters, digits or underscores.
struct EaseCase {
    const char* name;
    EaseFunction ease;
    // May lie outside 0 to 1: the back and elastic curves overshoot, so callers cannot count on a
    // result within that range.
    double atHalf;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// Values at ½ worked out from the curve definitions.
INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseTable,
    ::testing::Values(EaseCase{"linear", &Ease::linear, 0.5}, EaseCase{"quadIn", &Ease::quadIn, 0.25},
                      EaseCase{"quadOut", &Ease::quadOut, 0.75}, EaseCase{"quadInOut", &Ease::quadInOut, 0.5},
                      // s = 1.70158: ¼ · (2.70158 · ½ − 1.70158) = −0.0876975
                      EaseCase{"backIn", &Ease::backIn, -0.0876975},
                      // u = −½: ¼ · (2.70158 · −½ + 1.70158) + 1 = 1.0876975
                      EaseCase{"backOut", &Ease::backOut, 1.0876975},
                      // s' = 2.5949095; ½ · 1 · (3.5949095 − 2.5949095) = 0.5
                      EaseCase{"backInOut", &Ease::backInOut, 0.5},
                      // −2^−5 · sin((−0.575) · 2π / 0.3) = −0.03125 · sin(−12.0428) = −0.015625
                      EaseCase{"elasticIn", &Ease::elasticIn, -0.015625},
                      // 2^−5 · sin(0.425 · 2π / 0.3) + 1 = 1 + 0.03125 · sin(8.9012) = 1.015625
                      EaseCase{"elasticOut", &Ease::elasticOut, 1.015625},
                      EaseCase{"elasticInOut", &Ease::elasticInOut, 0.5},
                      // ½ ≥ 1/2.75 and < 2/2.75: 7.5625 · (½ − 1.5/2.75)² + 0.75 = 0.765625
                      EaseCase{"bounceOut", &Ease::bounceOut, 0.765625},
                      EaseCase{"bounceIn", &Ease::bounceIn, 0.234375},
                      EaseCase{"bounceInOut", &Ease::bounceInOut, 0.5},
                      EaseCase{"circIn", &Ease::circIn, 1.0 - std::sqrt(0.75)},
                      EaseCase{"circOut", &Ease::circOut, std::sqrt(0.75)},
                      EaseCase{"circInOut", &Ease::circInOut, 0.5}),
    [](const ::testing::TestParamInfo<EaseCase>& param) { return std::string(param.param.name); });

TEST_P(EaseTable, StartsAtZeroPassesHalfAndEndsAtOne) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(c.ease(0.0), 0.0, 1e-9);
    EXPECT_NEAR(c.ease(0.5), c.atHalf, 1e-6);
    // The ends must be met exactly, or an animation would stop beside its target. The elasticOut
    // formula alone gives 1 + 2^−10 · ½ ≈ 1.00049 at t = 1, which this tolerance rejects.
    EXPECT_NEAR(c.ease(1.0), 1.0, 1e-9);
}

// Points away from 0, ½ and 1, worked by hand, one in every piece of the piecewise curves.
// 7.5625 = 2.75², so the bounce pieces come out exact: piece 2 at 0.6 is 7.5625 · (0.15/2.75)²
// + 0.75. backInOut uses s' = 1.70158 · 1.525 = 2.5949095.
TEST(Ease, OffCentreValuesOfEveryPiece) {
    // The bounceOut pieces meet at 1/2.75 ≈ 0.364, 2/2.75 ≈ 0.727 and 2.5/2.75 ≈ 0.909, so 0.2,
    // 0.6, 0.8 and 0.95 fall in one piece each. The row at 0.4 takes piece 2 on the other side of
    // its lowest point, 1.5/2.75 ≈ 0.545. The backInOut rows mirror each other: the results at 0.1
    // and 0.9 add up to 1, as do those at 0.25 and 0.75.
    const struct {
        const char* what;
        EaseFunction ease;
        double t;
        double expected;
    } rows[] = {
        {"bounceOut piece 1", &Ease::bounceOut, 0.2, 0.3025},        // 7.5625 · 0.04
        {"bounceOut piece 2", &Ease::bounceOut, 0.6, 0.7725},        // 0.0225 + 0.75
        {"bounceOut piece 2", &Ease::bounceOut, 0.4, 0.91},          // 7.5625 · (0.4/2.75)² = 0.16
        {"bounceOut piece 3", &Ease::bounceOut, 0.8, 0.94},          // 7.5625 · (0.05/2.75)² = 0.0025, + 0.9375
        {"bounceOut piece 4", &Ease::bounceOut, 0.95, 0.98453125},   // 0.00015625 + 0.984375
        {"bounceIn", &Ease::bounceIn, 0.2, 0.06},                    // 1 − bounceOut(0.8)
        {"bounceInOut", &Ease::bounceInOut, 0.3, 0.045},             // ½ · (1 − bounceOut(0.4))
        {"backInOut first half", &Ease::backInOut, 0.1, -0.037518552},     // ½ · 0.04 · (3.5949095 · 0.2 − s')
        {"backInOut overshoot below", &Ease::backInOut, 0.25, -0.09968184375},  // ½ · ¼ · (1.79745475 − s')
        {"backInOut overshoot above", &Ease::backInOut, 0.75, 1.09968184375},   // ½ · (¼ · 0.79745475 + 2)
        {"backInOut second half", &Ease::backInOut, 0.9, 1.037518552},
        {"elasticOut", &Ease::elasticOut, 0.1, 1.25},                // ½ · sin(π/6) + 1
        {"quadInOut second half", &Ease::quadInOut, 0.75, 0.875},
        {"circOut", &Ease::circOut, 0.4, 0.8},                       // √(1 − 0.36)
    };
    for (const auto& row : rows) {
        // The input is printed too, because two rows carry the same label.
        EXPECT_NEAR(row.ease(row.t), row.expected, 1e-9) << row.what << " at " << row.t;
    }
}

// Symmetric means f(t) + f(1 − t) = 1, tried here at 0.2 and 0.8.
TEST(Ease, InOutCurvesAreSymmetric) {
    for (EaseFunction f : {&Ease::quadInOut, &Ease::backInOut, &Ease::circInOut, &Ease::bounceInOut}) {
        EXPECT_NEAR(f(0.2) + f(0.8), 1.0, 1e-9);
    }
    // Symmetry alone would also hold for a straight line, so single values fix the shape:
    // quadInOut gives ½ · (2 · 0.25)² = 0.125 and circInOut ½ · (1 − √0.75) ≈ 0.067.
    EXPECT_NEAR(Ease::quadInOut(0.25), 0.125, 1e-12);
    EXPECT_NEAR(Ease::circInOut(0.25), -0.5 * (std::sqrt(0.75) - 1.0), 1e-12);
}

// Compares function addresses, so a different function with the same curve would not pass. The
// names put the direction before the shape, "easeOutBack" for backOut, while "linear" has no
// prefix.
TEST(Ease, DefaultIsQuadOutAndNamesResolve) {
    EXPECT_EQ(Ease::defaultEase(), &Ease::quadOut);
    EXPECT_EQ(Ease::byName("easeOutBack"), &Ease::backOut);
    EXPECT_EQ(Ease::byName("easeInOutBounce"), &Ease::bounceInOut);
    EXPECT_EQ(Ease::byName("linear"), &Ease::linear);
    // An unknown name yields a null pointer and no fallback to the default, so a caller has to
    // test the result before calling it.
    EXPECT_EQ(Ease::byName("wobble"), nullptr);
}

}  // namespace
}  // namespace engine
