/*
 * Checks the geometry of the display tree against numbers worked out by hand. Small trees of
 * sprites and quads are built under a root with no transform of its own, so the root's coordinates
 * double as global ones. Points and boxes are mapped through position, pivot, scale and rotation,
 * first on a single quad and then through nested containers. The last table sends points down from
 * the root through hitTest and looks at which object answers. Containers own their children; the
 * tests work with the raw pointers that addChild returns.
 */
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"

#include <gtest/gtest.h>

#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// One row: a quad's settings, a point in the quad's own space and the place where it must land in
// the root. The rows follow position + rotation · (scale · (local − pivot)). For "scale about
// pivot", (0, 0) gives 100 + 2·(0 − 20) = 60 and 50 + 3·(0 − 10) = 20.
struct TransformCase {
    const char* name;
    // The rotation is in radians and a positive angle turns the x axis towards the y axis, so a
    // quarter turn takes (10, 0) to (0, 10).
    float x, y, pivotX, pivotY, scaleX, scaleY, rotation;
    Point local;
    Point expectedGlobal;
};

class TransformTable : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformTable, LocalToGlobalAndBack) {
    const TransformCase& c = GetParam();
    Sprite root;
    auto* quad = root.addChild(std::make_unique<Quad>(40.0f, 20.0f));
    quad->setPosition(c.x, c.y);
    quad->setPivot(c.pivotX, c.pivotY);
    quad->setScaleX(c.scaleX);
    quad->setScaleY(c.scaleY);
    quad->setRotation(c.rotation);
    const Point global = quad->localToGlobal(c.local);
    EXPECT_NEAR(global.x, c.expectedGlobal.x, 1e-4f) << c.name;
    EXPECT_NEAR(global.y, c.expectedGlobal.y, 1e-4f) << c.name;
    // The way back inverts the matrix, which exists only while neither scale is zero; a new row
    // has to keep to that. The mirror's −1 is fine.
    const Point back = quad->globalToLocal(global);
    EXPECT_NEAR(back.x, c.local.x, 1e-4f) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTable,
    ::testing::Values(TransformCase{"move", 100, 50, 0, 0, 1, 1, 0, {0, 0}, {100, 50}},
                      TransformCase{"pivot", 100, 50, 20, 10, 1, 1, 0, {20, 10}, {100, 50}},
                      TransformCase{"scale about pivot", 100, 50, 20, 10, 2, 3, 0, {0, 0}, {60, 20}},
                      TransformCase{"quarter turn", 100, 50, 0, 0, 1, 1, PI / 2, {10, 0}, {100, 60}},
                      TransformCase{"turn about pivot", 0, 0, 20, 10, 1, 1, PI, {0, 0}, {20, 10}},
                      TransformCase{"mirror", 0, 0, 0, 0, -1, 1, 0, {5, 5}, {-5, 5}}));

TEST(Transform, NestedContainersCombineOuterLast) {
    Sprite root;
    auto* outer = root.addChild(std::make_unique<Sprite>());
    outer->setPosition(100, 100);
    outer->setScale(2);
    auto* inner = outer->addChild(std::make_unique<Sprite>());
    inner->setPosition(10, 0);
    inner->setRotation(PI / 2);
    auto* quad = inner->addChild(std::make_unique<Quad>(10.0f, 10.0f));
    quad->setPosition(5, 0);

    // (0,0) of the quad: +5 in inner → turned to (0, 5) → +10 → (10, 5) in outer → ×2 + 100.
    const Point global = quad->localToGlobal({0, 0});
    EXPECT_NEAR(global.x, 120.0f, 1e-4f);
    EXPECT_NEAR(global.y, 110.0f, 1e-4f);

    // Into a sibling branch's space (neither is an ancestor of the other).
    auto* other = root.addChild(std::make_unique<Sprite>());
    other->setPosition(20, 10);
    // Up to the common root, where the point is (120, 110), then down into the other branch, which
    // takes off its position (20, 10).
    const Point inOther = quad->transformationMatrixTo(other).transformPoint({0, 0});
    EXPECT_NEAR(inOther.x, 100.0f, 1e-4f);
    EXPECT_NEAR(inOther.y, 100.0f, 1e-4f);

    // The quad covers x 5..15, y 0..10 in inner. The quarter turn makes that x −10..0, y 5..15,
    // the move by 10 gives x 0..10, and doubling plus 100 gives x 100..120, y 110..130.
    const Rectangle bounds = quad->getBounds(&root);
    EXPECT_NEAR(bounds.x, 100.0f, 1e-3f);
    EXPECT_NEAR(bounds.y, 110.0f, 1e-3f);
    EXPECT_NEAR(bounds.width, 20.0f, 1e-3f);
    EXPECT_NEAR(bounds.height, 20.0f, 1e-3f);
    // The quad is the only thing with an area under outer, so the container's box is the quad's
    // box.
    EXPECT_EQ(outer->getBounds(&root), bounds);
}

struct HitCase {
    const char* name;
    Point point;  // in the root's space
    const char* expected;  // name of the hit object or nullptr
};

class HitTable : public ::testing::TestWithParam<HitCase> {};

// One scene serves the whole table. Children added later lie above earlier ones, so front wins
// over back at (10, 10), and a point that no child accepts yields nullptr, not the root.
TEST_P(HitTable, TopmostVisibleTouchableChildIsHit) {
    Sprite root;
    auto* back = root.addChild(std::make_unique<Quad>(100.0f, 100.0f));
    back->setName("back");
    auto* front = root.addChild(std::make_unique<Quad>(50.0f, 50.0f));
    front->setName("front");
    auto* turned = root.addChild(std::make_unique<Quad>(20.0f, 20.0f));
    turned->setName("turned");
    turned->setPosition(200, 0);
    turned->setPivot(10, 10);
    // Half the diagonal is 10·√2 ≈ 14.1. So (200, 12) is inside, though an unturned box would end
    // at y = 10, while (209, 9) is outside because 9 + 9 = 18 > 14.1, though the bounding box
    // contains it.
    turned->setRotation(PI / 4);  // a diamond around (200, 0)
    auto* hidden = root.addChild(std::make_unique<Quad>(100.0f, 100.0f));
    hidden->setName("hidden");
    hidden->setPosition(0, 200);
    hidden->setVisible(false);
    auto* untouchableBox = root.addChild(std::make_unique<Sprite>());
    untouchableBox->setPosition(300, 300);
    untouchableBox->setTouchable(false);
    untouchableBox->addChild(std::make_unique<Quad>(10.0f, 10.0f))->setName("insideUntouchable");
    auto* scaled = root.addChild(std::make_unique<Quad>(10.0f, 10.0f));
    scaled->setName("scaled");
    scaled->setPosition(400, 0);
    // Covers 400..430 by 0..30. The far edge does not belong to the box: x = 428 hits and x = 430
    // misses.
    scaled->setScale(3);

    const DisplayObject* hit = root.hitTest(GetParam().point);
    if (GetParam().expected == nullptr) {
        EXPECT_EQ(hit, nullptr) << GetParam().name;
    } else {
        ASSERT_NE(hit, nullptr) << GetParam().name;
        EXPECT_EQ(hit->name(), GetParam().expected) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTable,
                         ::testing::Values(HitCase{"front wins where both overlap", {10, 10}, "front"},
                                           HitCase{"back outside front", {80, 80}, "back"},
                                           HitCase{"empty space", {150, 150}, nullptr},
                                           HitCase{"diamond centre", {200, 12}, "turned"},
                                           HitCase{"diamond's box corner is outside", {209, 9}, nullptr},
                                           HitCase{"invisible takes none", {50, 250}, nullptr},
                                           HitCase{"untouchable parent's child takes none", {305, 305}, nullptr},
                                           HitCase{"scaled box", {428, 28}, "scaled"},
                                           HitCase{"scaled box edge", {430, 5}, nullptr}));

}  // namespace
}  // namespace engine
