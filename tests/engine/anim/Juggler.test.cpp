#include "engine/anim/Juggler.h"
#include "engine/anim/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr double FRAME = 1.0 / 30.0;

struct DelayCase {
    double delay;
    int firingFrame;  // the first frame whose update reaches the delay
};

class DelayedCallTable : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedCallTable, FiresOnceOnTheFirstUpdateAfterTheDelay) {
    Juggler juggler;
    std::vector<int> firedAt;
    int frame = 0;
    juggler.delayedCall([&] { firedAt.push_back(frame); }, GetParam().delay);
    for (frame = 1; frame <= 40; ++frame) {
        juggler.advanceTime(FRAME);
    }
    EXPECT_EQ(firedAt, std::vector<int>{GetParam().firingFrame});
    EXPECT_EQ(juggler.numObjects(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, DelayedCallTable,
                         ::testing::Values(DelayCase{0.0, 1}, DelayCase{0.1, 3}, DelayCase{0.11, 4},
                                           DelayCase{0.8, 24}, DelayCase{1.0, 30}));

TEST(Juggler, DelayedCallCanBeCancelledById) {
    Juggler juggler;
    int calls = 0;
    const auto id = juggler.delayedCall([&] { ++calls; }, 0.1);
    juggler.advanceTime(FRAME);
    EXPECT_TRUE(juggler.removeByID(id));
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(juggler.removeByID(id));
}

TEST(Juggler, RepeatCallFiresEveryInterval) {
    Juggler juggler;
    int calls = 0;
    juggler.repeatCall([&] { ++calls; }, 0.5, 3);
    for (int i = 0; i < 60; ++i) juggler.advanceTime(FRAME);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(juggler.numObjects(), 0u);
}

TEST(Juggler, ChangesDuringAdvanceAreSafe) {
    Juggler juggler;
    Quad a(1.0f, 1.0f);
    Quad b(1.0f, 1.0f);
    int addedRuns = 0;
    juggler.delayedCall(
        [&] {
            juggler.removeTweens(&b);                                  // a later entry, this frame
            juggler.delayedCall([&] { ++addedRuns; }, 0.0);           // starts next frame
            juggler.tween(&a, 0.1, {{"y", 5.0f}}, TweenOptions().withOnComplete([&] { juggler.purge(); }));
        },
        0.0);
    juggler.tween(&b, 1.0, {{"x", 100.0f}});
    juggler.advanceTime(FRAME);
    EXPECT_FLOAT_EQ(b.x(), 0.0f);  // removed before its turn
    EXPECT_EQ(addedRuns, 0);
    EXPECT_FALSE(juggler.containsTweens(&b));
    EXPECT_TRUE(juggler.containsTweens(&a));
    juggler.advanceTime(FRAME);
    EXPECT_EQ(addedRuns, 1);
    juggler.advanceTime(0.2);  // a's tween completes and purges everything from its callback
    EXPECT_FLOAT_EQ(a.y(), 5.0f);
    EXPECT_EQ(juggler.numObjects(), 0u);
}

TEST(Juggler, PointsAtObjectsItDoesNotOwnAndDropsDestroyedOnes) {
    Juggler juggler;
    auto page = std::make_shared<TextureSource>(2, 1, std::vector<std::uint8_t>(8));
    std::vector<TexturePtr> frames{std::make_shared<Texture>(page, Rectangle{0, 0, 1, 1}),
                                   std::make_shared<Texture>(page, Rectangle{1, 0, 1, 1})};
    auto clip = std::make_unique<MovieClip>(frames, 10.0f);
    EXPECT_EQ(juggler.add(clip.get()), juggler.add(clip.get()));  // once only
    EXPECT_TRUE(juggler.contains(clip.get()));
    juggler.advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip.reset();
    juggler.advanceTime(0.1);  // must not touch the destroyed clip
    EXPECT_EQ(juggler.numObjects(), 0u);
    EXPECT_EQ(juggler.add(static_cast<Animatable*>(nullptr)), 0u);
}

TEST(Juggler, TweenOptionsApply) {
    Juggler juggler;
    Quad q(1.0f, 1.0f);
    int updates = 0;
    bool started = false;
    juggler.tween(&q, 0.2, {{"x", 10.0f}, {"scaleX", 2.0f}},
                  TweenOptions().withEase(&Ease::linear).withDelay(0.1).withOnStart([&] { started = true; }).withOnUpdate([&] { ++updates; }));
    juggler.advanceTime(0.05);
    EXPECT_FALSE(started);
    juggler.advanceTime(0.15);  // 0.1 into the run
    EXPECT_TRUE(started);
    EXPECT_NEAR(q.x(), 5.0f, 1e-4f);
    EXPECT_NEAR(q.scaleX(), 1.5f, 1e-4f);
    EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace engine
