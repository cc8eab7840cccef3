#include "engine/display/ScrollPane.h"

#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/Quad.h"
#include "engine/event/WheelEvent.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using headless::HeadlessApp;

struct Strip {
    HeadlessApp app;
    ScrollPane* pane = nullptr;

    explicit Strip(int cards) {
        pane = app.stage().addChild(std::make_unique<ScrollPane>(790.0f, 178.0f, ScrollPane::Axis::Horizontal));
        pane->setPosition(5.0f, 300.0f);
        for (int k = 0; k < cards; ++k) {
            pane->content().addChild(std::make_unique<Quad>(130.0f, 170.0f))->setX(138.0f * static_cast<float>(k));
        }
        pane->setContentLength(138.0f * static_cast<float>(cards));
    }
    /// A finger drawn from x0 to x1 over `frames` frames at y 380, then lifted.
    void drag(float x0, float x1, int frames) {
        app.touch(TouchPhase::BEGAN, x0, 380.0f);
        app.step();
        for (int f = 1; f <= frames; ++f) {
            app.touch(TouchPhase::MOVED, x0 + (x1 - x0) * static_cast<float>(f) / static_cast<float>(frames), 380.0f);
            app.step();
        }
        app.touch(TouchPhase::ENDED, x1, 380.0f);
        app.step();
    }
};

TEST(ScrollPane, ScrollsOnlyOverWhatExceedsTheWindow) {
    struct Case {
        int cards;
        float minOffset;
    };
    for (const Case c : {Case{3, 0.0f}, Case{10, -590.0f}, Case{40, 790.0f - 138.0f * 40}}) {
        Strip strip(c.cards);
        EXPECT_FLOAT_EQ(strip.pane->minOffset(), c.minOffset) << c.cards;
        strip.pane->scrollTo(-5000.0f);
        EXPECT_FLOAT_EQ(strip.pane->offset(), c.minOffset);
        strip.pane->scrollBy(10000.0f);
        EXPECT_FLOAT_EQ(strip.pane->offset(), 0.0f);
    }
}

TEST(ScrollPane, AFlickGlidesOnSlowingDownAndStops) {
    Strip strip(40);
    strip.drag(600.0f, 400.0f, 4);  // 50 points a frame
    EXPECT_FLOAT_EQ(strip.pane->dragDistance(), 200.0f);
    // The frame of the lift already glides on by the last frame's 50 points, less a tenth.
    const float released = strip.pane->offset();
    EXPECT_FLOAT_EQ(released, -245.0f);
    EXPECT_LT(strip.pane->speed(), -40.0f);
    float last = released;
    int frames = 0;
    while (strip.pane->speed() != 0.0f && frames < 200) {
        strip.app.step();
        EXPECT_LT(strip.pane->offset(), last);  // it keeps going the way it was flicked
        last = strip.pane->offset();
        ++frames;
    }
    // 45 points a frame losing a tenth each frame travel about 400 points more, in about 36 frames.
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 45);
    EXPECT_NEAR(strip.pane->offset(), released - 400.0f, 40.0f);
    strip.app.step(5);
    EXPECT_FLOAT_EQ(strip.pane->offset(), last);
}

TEST(ScrollPane, AGlideStopsAtTheEndAndAHeldFingerDoesNotGlide) {
    Strip strip(10);
    strip.drag(700.0f, 100.0f, 3);  // a flick far past the end
    EXPECT_FLOAT_EQ(strip.pane->offset(), -590.0f);
    strip.app.step();
    EXPECT_FLOAT_EQ(strip.pane->speed(), 0.0f);
    EXPECT_FLOAT_EQ(strip.pane->offset(), -590.0f);

    // Dragging back and resting before lifting: no speed left.
    strip.app.touch(TouchPhase::BEGAN, 100.0f, 380.0f);
    strip.app.step();
    strip.app.touch(TouchPhase::MOVED, 300.0f, 380.0f);
    strip.app.step(4);
    strip.app.touch(TouchPhase::ENDED, 300.0f, 380.0f);
    strip.app.step(3);
    EXPECT_FLOAT_EQ(strip.pane->offset(), -390.0f);

    // The wheel: a step forward moves on by its points, and stops at the end too.
    strip.app.loop().pushWheel(300.0f, 380.0f, 2.0f);
    strip.app.step();
    EXPECT_FLOAT_EQ(strip.pane->offset(), -390.0f - 2 * WheelEvent::POINTS_PER_STEP);
    strip.app.loop().pushWheel(300.0f, 380.0f, 100.0f);
    strip.app.step();
    EXPECT_FLOAT_EQ(strip.pane->offset(), -590.0f);
}

}  // namespace
}  // namespace engine
