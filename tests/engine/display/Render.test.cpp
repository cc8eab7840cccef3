#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using headless::DrawRecord;
using headless::HeadlessApp;

TEST(Stage, StretchesEachAxisOnItsOwn) {
    HeadlessApp app(1600, 240);  // x doubled, y halved
    auto* quad = app.stage().addChild(std::make_unique<Quad>(50.0f, 40.0f, 0x00FF00));
    quad->setPosition(100, 100);
    app.step();
    ASSERT_EQ(app.painter().draws().size(), 1u);
    EXPECT_EQ(app.painter().draws()[0].bounds(), (Rectangle{200, 50, 100, 20}));
    EXPECT_EQ(app.painter().frameWidth(), 1600);
    EXPECT_EQ(app.painter().frameHeight(), 240);

    EXPECT_EQ(app.stage().deviceToStage({1600, 240}), (Point{800, 480}));
    EXPECT_EQ(app.stage().fullScreenWidth(), 1600);
    app.loop().pushInput(input::WindowResized{800, 480});
    app.step();
    EXPECT_EQ(app.painter().draws()[0].bounds(), (Rectangle{100, 100, 50, 40}));
}

TEST(Stage, NativeLayerDrawsLastInDevicePixels) {
    HeadlessApp app(1600, 960);
    app.stage().addChild(std::make_unique<Quad>(800.0f, 480.0f, 0x111111));
    auto* logo = app.stage().nativeLayer().addChild(std::make_unique<Quad>(100.0f, 100.0f, 0x222222));
    logo->setPosition(10, 10);
    app.step();
    const auto& draws = app.painter().draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].bounds(), (Rectangle{0, 0, 1600, 960}));
    EXPECT_EQ(draws[1].quad.color, 0x222222u);
    EXPECT_EQ(draws[1].bounds(), (Rectangle{10, 10, 100, 100}));
}

TEST(Render, AlphaTintTrimAndOrder) {
    HeadlessApp app;
    auto page = app.device().createTexture(64, 64, std::vector<std::uint8_t>(64 * 64 * 4), "page");
    auto trimmed = std::make_shared<Texture>(page, Rectangle{0, 0, 20, 10}, Rectangle{-5, -3, 40, 30}, false, "trimmed");
    auto* parent = app.stage().addChild(std::make_unique<Sprite>());
    parent->setAlpha(0.5f);
    parent->setPosition(100, 50);
    auto* image = parent->addChild(std::make_unique<Image>(trimmed));
    image->setAlpha(0.5f);
    image->setColor(0xFF8000);
    image->setSmoothing(false);
    parent->addChild(std::make_unique<Quad>(5.0f, 5.0f))->setVisible(false);
    app.step();
    const auto draws = app.painter().drawsOf("trimmed");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(app.painter().draws().size(), 1u);  // the invisible quad is not drawn
    EXPECT_FLOAT_EQ(draws[0].quad.alpha, 0.25f);
    EXPECT_EQ(draws[0].quad.color, 0xFF8000u);
    EXPECT_FALSE(draws[0].quad.smoothing);
    EXPECT_EQ(draws[0].bounds(), (Rectangle{105, 53, 20, 10}));  // trim offset inside the 40 × 30 box
    EXPECT_FLOAT_EQ(image->width(), 40.0f);
    EXPECT_EQ(draws[0].pageName, "page");
    EXPECT_EQ(draws[0].region, (Rectangle{0, 0, 20, 10}));
    EXPECT_NEAR(draws[0].quad.uvs[3].x, 20.0f / 64.0f, 1e-6f);
}

TEST(Render, ClipsNestAndMasksCount) {
    HeadlessApp app(1600, 960);
    auto* outer = app.stage().addChild(std::make_unique<Sprite>());
    outer->setClipRect(Rectangle{0, 0, 100, 100});
    auto* inner = outer->addChild(std::make_unique<Sprite>());
    inner->setPosition(50, 50);
    inner->setClipRect(Rectangle{0, 0, 100, 100});
    inner->addChild(std::make_unique<Quad>(10.0f, 10.0f));
    auto maskPage = app.device().createTexture(8, 8, std::vector<std::uint8_t>(256, 255), "bubble");
    auto* bubble = app.stage().addChild(std::make_unique<Sprite>());
    bubble->setMask(Texture::fromSource(maskPage));
    bubble->addChild(std::make_unique<Quad>(4.0f, 4.0f));
    app.step();
    const auto& draws = app.painter().draws();
    ASSERT_EQ(draws.size(), 2u);
    ASSERT_TRUE(draws[0].clip);
    EXPECT_EQ(*draws[0].clip, (Rectangle{100, 100, 100, 100}));  // (50..100)² in stage points, ×2
    EXPECT_EQ(draws[0].maskDepth, 0);
    EXPECT_FALSE(draws[1].clip);
    EXPECT_EQ(draws[1].maskDepth, 1);
    EXPECT_TRUE(app.painter().balanced());
}

}  // namespace
}  // namespace engine
