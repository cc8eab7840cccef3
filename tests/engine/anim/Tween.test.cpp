#include "engine/anim/Juggler.h"
#include "engine/anim/Tween.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double FRAME = 1.0 / 30.0;

TEST(Tween, LinearTweenHitsEachFrameAndEndsExactlyOnTheLastOne) {
    Quad quad(10.0f, 10.0f);
    Tween tween(&quad, 0.5, &Ease::linear);  // 15 frames
    tween.animate("x", 150.0f);
    int completions = 0;
    tween.onComplete([&] { ++completions; });
    for (int frame = 1; frame <= 14; ++frame) {
        tween.advanceTime(FRAME);
        EXPECT_NEAR(quad.x(), 10.0f * static_cast<float>(frame), 1e-3f) << "frame " << frame;
        EXPECT_FALSE(tween.isComplete());
    }
    tween.advanceTime(FRAME);
    EXPECT_EQ(quad.x(), 150.0f);
    EXPECT_TRUE(tween.isComplete());
    tween.advanceTime(FRAME);
    EXPECT_EQ(completions, 1);
}

TEST(Tween, DefaultEaseIsQuadOutAndStartValuesAreReadAfterTheDelay) {
    Quad quad(10.0f, 10.0f);
    Tween tween(&quad, 1.0);
    tween.animate("alpha", 0.0f).setDelay(0.1);  // 3 frames
    int starts = 0;
    tween.onStart([&] { ++starts; });
    tween.advanceTime(FRAME);
    quad.setAlpha(0.8f);  // changed during the delay: the tween starts from here
    tween.advanceTime(FRAME);
    EXPECT_EQ(starts, 0);
    tween.advanceTime(FRAME);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(quad.alpha(), 0.8f);
    tween.advanceTime(0.5);
    EXPECT_NEAR(quad.alpha(), 0.8f * (1.0f - 0.75f), 1e-5f);  // quadOut(½) = ¾
}

TEST(Tween, RepeatsWithReverseAndLandsBackAtTheStart) {
    Quad quad(10.0f, 10.0f);
    Tween tween(&quad, 0.2, &Ease::linear);
    tween.animate("y", 100.0f).setRepeatCount(2).setReverse(true);
    int repeats = 0;
    int completions = 0;
    tween.onRepeat([&] { ++repeats; }).onComplete([&] { ++completions; });
    tween.advanceTime(0.2);
    EXPECT_FLOAT_EQ(quad.y(), 100.0f);
    tween.advanceTime(0.1);
    EXPECT_NEAR(quad.y(), 50.0f, 1e-3f);
    tween.advanceTime(0.1);
    EXPECT_NEAR(quad.y(), 0.0f, 1e-4f);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(completions, 1);
}

TEST(Tween, AnyFloatThroughGetterAndSetterAndClipFrames) {
    float volume = 1.0f;
    Tween tween(nullptr, 1.0, &Ease::linear);
    tween.animate([&] { return volume; }, [&](float v) { volume = v; }, 0.0f);
    tween.advanceTime(0.25);
    EXPECT_FLOAT_EQ(volume, 0.75f);

    auto page = std::make_shared<TextureSource>(40, 10, std::vector<std::uint8_t>(40 * 10 * 4));
    std::vector<TexturePtr> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(std::make_shared<Texture>(page, Rectangle{10.0f * static_cast<float>(i), 0, 10, 10}));
    }
    MovieClip clip(frames);
    Tween frameTween(&clip, 1.0, &Ease::linear);
    frameTween.animate("currentFrame", 3.0f);
    frameTween.advanceTime(0.7);  // 2.1 → frame 2
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_EQ(clip.texture(), frames[2]);
}

TEST(Tween, UnknownPropertyIsIgnored) {
    Quad quad(10.0f, 10.0f);
    Tween tween(&quad, 0.1);
    tween.animate("colour", 3.0f).animate("x", 5.0f);
    tween.advanceTime(0.1);
    EXPECT_FLOAT_EQ(quad.x(), 5.0f);
}

TEST(Tween, TintMovesTheColourTransformToTheTintAndDrawsIt) {
    headless::HeadlessApp app;
    auto page = app.device().createTexture(4, 4, std::vector<std::uint8_t>(64, 0x80), "logo");
    auto* logo = app.stage().addChild(std::make_unique<Image>(Texture::fromSource(page, "logo")));
    app.juggler().tween(logo, 0.8, {}, TweenOptions().withEase(&Ease::linear).withTint(0xFFFFFF));

    app.step(12);  // 0.4 s: halfway
    EXPECT_NEAR(logo->colorTransform().redMultiplier, 0.5f, 1e-4f);
    EXPECT_NEAR(logo->colorTransform().greenOffset, 127.5f, 1e-3f);
    EXPECT_FLOAT_EQ(logo->colorTransform().alphaMultiplier, 1.0f);  // alpha untouched

    app.step(12);
    const auto draws = app.painter().drawsOf("logo");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].quad.colorTransform.apply(0x336699), 0xFFFFFFu);  // a white picture
}

TEST(Tween, DestroyedTargetEndsTheTweenQuietly) {
    Juggler juggler;
    Sprite root;
    Quad* quad = root.addChild(std::make_unique<Quad>(1.0f, 1.0f));
    bool completed = false;
    juggler.tween(quad, 0.5, {{"x", 100.0f}}, TweenOptions().withOnComplete([&] { completed = true; }));
    juggler.advanceTime(0.1);
    root.removeChildren();
    juggler.advanceTime(0.5);
    EXPECT_FALSE(completed);
    EXPECT_EQ(juggler.numObjects(), 0u);
}

}  // namespace
}  // namespace engine
