#include "engine/backend/sdl/InProcessApp.h"

#include "engine/display/Button.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/texture/Texture.h"
#include "tests/support/PngPicture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

using testsupport::Picture;
using testsupport::readPicture;

std::filesystem::path scratch(const std::string& name) { return testsupport::freshFile("petalia-inprocess-tests", name); }

/// A stage with a green quad at (100, 100, 200 × 100) points and a white button at (500, 300).
struct Scene {
    explicit Scene(InProcessApp& app) {
        app.stage().setColor(0x203040);
        app.stage().addChild(std::make_unique<Quad>(200.0f, 100.0f, 0x00FF00))->setPosition(100.0f, 100.0f);
        auto page = app.sdl().graphics().createTexture(
            40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255), "white");
        button = app.stage().addChild(std::make_unique<Button>(Texture::fromSource(page, "white")));
        button->setPosition(500.0f, 300.0f);
        button->addEventListener(Event::TRIGGERED, [this](Event&) { ++presses; });
    }
    Button* button = nullptr;
    int presses = 0;
};

TEST(InProcessApp, ScreenshotsShowTheStageStretchedOverTheWindow) {
    for (const auto& [width, height] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        InProcessApp app(width, height);
        const Scene scene(app);
        const auto file = scratch("stage-" + std::to_string(width) + ".png");
        ASSERT_TRUE(app.stepAndScreenshot(file.string()));
        const Picture picture = readPicture(file);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        const int k = width / 800;  // device pixels per stage point
        EXPECT_EQ(picture.at(150 * k, 150 * k), 0x00FF00U);
        EXPECT_EQ(picture.at(99 * k, 150 * k), 0x203040U);
        EXPECT_EQ(picture.at(301 * k, 150 * k), 0x203040U);
        EXPECT_EQ(picture.at(520 * k, 320 * k), 0xFFFFFFU);
    }
}

TEST(InProcessApp, TouchesAndTextReachThePicture) {
    InProcessApp app;
    Scene scene(app);
    app.tap(520.0f, 320.0f);
    EXPECT_EQ(scene.presses, 1);

    if (!app.sdl().fonts().registerSystemFont("nanum")) GTEST_SKIP() << "fonts-nanum is not installed";
    app.stage().addChild(std::make_unique<TextField>(300.0f, 40.0f, "Petalia 꽃집", "nanum", 24.0f))->setPosition(400.0f, 50.0f);
    const auto file = scratch("text.png");
    ASSERT_TRUE(app.stepAndScreenshot(file.string()));
    const Picture picture = readPicture(file);
    ASSERT_EQ(picture.width, 800);
    EXPECT_GT(picture.inkIn(400, 50, 700, 90, 0x203040U), 100);  // the letters are drawn
    EXPECT_EQ(picture.inkIn(400, 100, 700, 140, 0x203040U), 0);
}

TEST(InProcessApp, AScreenshotThatCannotBeWrittenAnswersFalse) {
    InProcessApp app(80, 48);
    EXPECT_FALSE(app.stepAndScreenshot(std::filesystem::temp_directory_path().string()));
    EXPECT_TRUE(app.stepAndScreenshot(scratch("small.png").string()));
}

}  // namespace
}  // namespace engine::sdl
