#include "engine/display/MovieClip.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr double FRAME = 1.0 / 30.0;

std::vector<TexturePtr> makeFrames(int count) {
    auto page = std::make_shared<TextureSource>(count * 10, 10, std::vector<std::uint8_t>(static_cast<std::size_t>(count) * 400));
    std::vector<TexturePtr> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(std::make_shared<Texture>(page, Rectangle{10.0f * static_cast<float>(i), 0, 10, 10}));
    }
    return frames;
}

TEST(MovieClip, FrameIStartsAtIOverFpsAndCompleteFiresEachLoop) {
    // 3 frames at the default 12 fps: frame i covers [i/12, (i+1)/12); one pass = 0.25 s.
    MovieClip clip(makeFrames(3));
    EXPECT_FLOAT_EQ(clip.fps(), 12.0f);
    int completes = 0;
    clip.addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    std::vector<int> shown;
    for (int frame = 1; frame <= 16; ++frame) {  // 16 frames of 1/30 s = 0.5333 s
        clip.advanceTime(FRAME);
        shown.push_back(clip.currentFrame());
    }
    // t = k/30 → floor(k/30 · 12) mod 3, with a pass ending at 0.25 s (frame 7.5) and 0.5 s (frame 15).
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 0, 0, 1, 1, 1, 2, 2, 0, 0}));
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(clip.isPlaying());
}

TEST(MovieClip, WithoutLoopItHoldsTheLastFrameAndCompletesOnce) {
    MovieClip clip(makeFrames(2), 10.0f);
    clip.setLoop(false);
    int completes = 0;
    clip.addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    clip.advanceTime(0.15);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(completes, 0);
    clip.advanceTime(0.05);
    EXPECT_EQ(completes, 1);
    clip.advanceTime(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_TRUE(clip.isComplete());
    EXPECT_FALSE(clip.isPlaying());
}

TEST(MovieClip, StopRewindsPauseHoldsAndLongStepsCountEveryPass) {
    MovieClip clip(makeFrames(4), 8.0f);  // 0.5 s per pass
    clip.advanceTime(0.3);
    EXPECT_EQ(clip.currentFrame(), 2);
    clip.pause();
    clip.advanceTime(1.0);
    EXPECT_EQ(clip.currentFrame(), 2);
    clip.stop();
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_FALSE(clip.isPlaying());

    int completes = 0;
    clip.addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    clip.play();
    clip.advanceTime(1.3);  // two whole passes and 0.3 s
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(clip.currentFrame(), 2);

    clip.setCurrentFrame(99);
    EXPECT_EQ(clip.currentFrame(), 3);
    EXPECT_EQ(clip.totalFrames(), 4);
    EXPECT_FLOAT_EQ(clip.width(), 10.0f);  // the first frame's size
}

TEST(MovieClip, CompleteListenerMayStopTheClip) {
    MovieClip clip(makeFrames(2), 10.0f);
    clip.addEventListener(Event::COMPLETE, [&](Event&) { clip.stop(); });
    clip.advanceTime(0.5);
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_FALSE(clip.isPlaying());
}

}  // namespace
}  // namespace engine
