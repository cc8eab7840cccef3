#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <numbers>

namespace engine {
namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;

TEST(Matrix, ConcatAppliesThisFirstThenTheArgument) {
    // Scale by 2, then move by (10, 0): (1, 1) → (2, 2) → (12, 2).
    Matrix m = Matrix::scaling(2.0f, 2.0f);
    m.concat(Matrix::translation(10.0f, 0.0f));
    const Point p = m.transformPoint(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);

    // A quarter turn is clockwise on a y-down screen: (1, 0) → (0, 1).
    const Point turned = Matrix::rotation(HALF_PI).transformPoint(1.0f, 0.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
}

TEST(Matrix, InverseUndoesTheTransformAndSingularHasNone) {
    Matrix m = Matrix::scaling(3.0f, 0.5f);
    m.rotate(0.7f).translate(-4.0f, 9.0f);
    const std::optional<Matrix> inverse = m.inverted();
    ASSERT_TRUE(inverse);
    const Point back = inverse->transformPoint(m.transformPoint(5.0f, -2.0f));
    EXPECT_NEAR(back.x, 5.0f, 1e-4f);
    EXPECT_NEAR(back.y, -2.0f, 1e-4f);

    EXPECT_FALSE(Matrix::scaling(0.0f, 1.0f).inverted());
}

TEST(Rectangle, EdgesIntersectionAndUnion) {
    const Rectangle r{0, 0, 10, 10};
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_FALSE(r.contains(10, 5));  // right edge is outside
    EXPECT_EQ(r.intersection({5, 5, 10, 10}), (Rectangle{5, 5, 5, 5}));
    EXPECT_TRUE(r.intersection({20, 20, 1, 1}).isEmpty());
    EXPECT_EQ(r.united({20, 0, 5, 5}), (Rectangle{0, 0, 25, 10}));
    EXPECT_EQ(r.united({}), r);
    EXPECT_EQ(r.grownBy(50), (Rectangle{-50, -50, 110, 110}));
}

TEST(ColorTransform, TintConcatAndClamp) {
    EXPECT_EQ(ColorTransform::tintTo(0xFFFFFF).apply(0x123456), 0xFFFFFFu);
    EXPECT_EQ(ColorTransform::tintTo(0x102030).apply(0xABCDEF), 0x102030u);
    EXPECT_EQ(ColorTransform::multiply(0x808080).apply(0xFFFFFF), 0x808080u);
    // inner first (halve), then outer (+200 clamps at 255)
    ColorTransform outer;
    outer.redOffset = 200.0f;
    const ColorTransform both = outer.concat(ColorTransform::multiply(0x808080));
    EXPECT_EQ(redOf(both.apply(0xFF0000)), 255);
    EXPECT_EQ(redOf(both.apply(0x000000)), 200);
    EXPECT_TRUE(ColorTransform{}.isIdentity());
}

}  // namespace
}  // namespace engine
