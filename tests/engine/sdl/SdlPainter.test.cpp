#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/texturefile/TextureFile.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/RenderContext.h"
#include "engine/texture/Texture.h"

#include "tests/engine/sdl/SoftwareCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace engine::sdl {
namespace {

std::vector<std::uint8_t> solidPixels(int width, int height, Color color, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {redOf(color), greenOf(color), blueOf(color), alpha});
    }
    return pixels;
}

/// Draws a stage on a software canvas, as the frame loop does.
class PainterTest : public ::testing::Test {
protected:
    explicit PainterTest(int width = 800, int height = 480)
        : canvas(width, height), painter(canvas.renderer()), device(canvas.renderer()) {
        stage.setFullScreenSize(width, height);
    }

    void draw() {
        painter.beginFrame(stage.fullScreenWidth(), stage.fullScreenHeight(), stage.color());
        RenderContext context(painter, &device, nullptr);
        stage.render(context);
        painter.endFrame();
    }

    testing::SoftwareCanvas canvas;
    SdlPainter painter;
    SdlGraphicsDevice device;
    Stage stage;
};

class WideFlatWindow : public PainterTest {
protected:
    WideFlatWindow() : PainterTest(1600, 240) {}
};

TEST_F(WideFlatWindow, StretchesTheStageOnEachAxisAndDrawsTheNativeLayerInPixels) {
    auto* red = stage.addChild(std::make_unique<Quad>(100.0f, 100.0f, 0xFF0000));
    red->setPosition(400.0f, 240.0f);  // device: x 800..1000, y 120..170
    auto* green = stage.nativeLayer().addChild(std::make_unique<Quad>(20.0f, 20.0f, 0x00FF00));
    green->setPosition(10.0f, 10.0f);
    draw();

    EXPECT_EQ(canvas.rgbAt(801, 121), 0xFF0000U);
    EXPECT_EQ(canvas.rgbAt(998, 168), 0xFF0000U);
    EXPECT_EQ(canvas.rgbAt(798, 140), 0x000000U);
    EXPECT_EQ(canvas.rgbAt(1002, 140), 0x000000U);
    EXPECT_EQ(canvas.rgbAt(900, 118), 0x000000U);
    EXPECT_EQ(canvas.rgbAt(900, 172), 0x000000U);
    EXPECT_EQ(canvas.rgbAt(11, 11), 0x00FF00U);  // native layer: no stretch
    EXPECT_EQ(canvas.rgbAt(28, 28), 0x00FF00U);
    EXPECT_EQ(canvas.rgbAt(32, 15), 0x000000U);
}

TEST_F(PainterTest, ConsecutiveImagesOfOnePageAreOneDrawCall) {
    const auto page = device.createTexture(64, 64, solidPixels(64, 64, 0xFFFFFF), "atlas");
    ASSERT_NE(page, nullptr);
    const auto left = std::make_shared<Texture>(page, Rectangle{0, 0, 32, 32});
    const auto right = std::make_shared<Texture>(page, Rectangle{32, 0, 32, 32});
    const auto other = device.createTexture(8, 8, solidPixels(8, 8, 0xFFFFFF), "other");
    for (int i = 0; i < 300; ++i) {
        stage.addChild(std::make_unique<Image>(i % 2 == 0 ? left : right))->setPosition(static_cast<float>(i), 0);
    }
    stage.addChild(std::make_unique<Image>(Texture::fromSource(other)));
    draw();
    EXPECT_EQ(painter.batcher().drawCalls(), 2U);  // 300 images of one page, then the other page
}

TEST_F(PainterTest, ColourMultipliesAndTintOffsetsReachThePixels) {
    const auto white = Texture::fromSource(device.createTexture(10, 10, solidPixels(10, 10, 0xFFFFFF)));
    const auto red = Texture::fromSource(device.createTexture(10, 10, solidPixels(10, 10, 0xFF0000)));
    stage.setColor(0x000080);
    auto* multiplied = stage.addChild(std::make_unique<Image>(white));
    multiplied->setColor(0x00FF00);
    auto* tinted = stage.addChild(std::make_unique<Image>(red));
    tinted->setX(20.0f);
    tinted->setColorTransform(ColorTransform::tintTo(0xFFFFFF));
    auto* halfTinted = stage.addChild(std::make_unique<Image>(red));
    halfTinted->setX(40.0f);
    halfTinted->setColorTransform(ColorTransform{1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 100.0f, 0.0f});
    auto* faded = stage.addChild(std::make_unique<Image>(red));
    faded->setX(60.0f);
    faded->setAlpha(0.5f);
    draw();

    EXPECT_EQ(canvas.rgbAt(5, 5), 0x00FF00U);
    EXPECT_EQ(canvas.rgbAt(25, 5), 0xFFFFFFU);
    EXPECT_EQ(canvas.rgbAt(45, 5), 0xFF6400U);  // green 0 · 0.5 + 100
    const std::uint32_t half = canvas.rgbAt(65, 5);
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 64, 2);  // half of the 0x80 background shows through
}

TEST_F(PainterTest, ClipRectanglesNestAndRestore) {
    auto* outer = stage.addChild(std::make_unique<Sprite>());
    outer->setClipRect(Rectangle{0, 0, 100, 100});
    auto* inner = outer->addChild(std::make_unique<Sprite>());
    inner->setClipRect(Rectangle{50, 50, 100, 100});  // leaves 50..100 on each axis
    inner->addChild(std::make_unique<Quad>(400.0f, 400.0f, 0xFF0000));
    outer->addChild(std::make_unique<Quad>(400.0f, 20.0f, 0x00FF00));  // only the outer clip
    stage.addChild(std::make_unique<Quad>(20.0f, 20.0f, 0x0000FF))->setPosition(300.0f, 300.0f);  // no clip
    draw();

    EXPECT_EQ(canvas.rgbAt(75, 75), 0xFF0000U);
    EXPECT_EQ(canvas.rgbAt(45, 75), 0x000000U);
    EXPECT_EQ(canvas.rgbAt(105, 75), 0x000000U);
    EXPECT_EQ(canvas.rgbAt(95, 10), 0x00FF00U);
    EXPECT_EQ(canvas.rgbAt(105, 10), 0x000000U);
    EXPECT_EQ(canvas.rgbAt(310, 310), 0x0000FFU);
}

// A masked container over a navy stage, then one more quad after it. Answers the colours at
// the probes, read back before the frame is presented.
std::vector<std::uint32_t> drawMaskedScene(SDL_Renderer* renderer, const std::vector<SDL_Point>& probes) {
    SdlPainter painter(renderer);
    SdlGraphicsDevice device(renderer);
    Stage stage;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    stage.setFullScreenSize(width, height);
    // A 40 × 20 mask: the left half opaque, the right half transparent.
    std::vector<std::uint8_t> maskPixels;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            maskPixels.insert(maskPixels.end(), {255, 255, 255, static_cast<std::uint8_t>(x < 20 ? 255 : 0)});
        }
    }
    const auto mask = Texture::fromSource(device.createTexture(40, 20, std::move(maskPixels), "mask"));
    stage.setColor(0x000080);
    auto* bubble = stage.addChild(std::make_unique<Sprite>());
    bubble->setPosition(100.0f, 100.0f);
    bubble->setMask(mask);
    bubble->addChild(std::make_unique<Quad>(200.0f, 200.0f, 0xFF0000))->setPosition(-50.0f, -50.0f);
    stage.addChild(std::make_unique<Quad>(10.0f, 10.0f, 0x00FF00))->setPosition(200.0f, 200.0f);

    painter.beginFrame(width, height, stage.color());
    RenderContext context(painter, &device, nullptr);
    stage.render(context);
    painter.batcher().flush();
    std::vector<std::uint32_t> colours;
    for (const SDL_Point& probe : probes) {
        std::uint8_t p[4] = {};
        const SDL_Rect pixel{probe.x, probe.y, 1, 1};
        SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_RGBA32, p, 4);
        colours.push_back((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
    }
    return colours;
}

const std::vector<SDL_Point> kMaskProbes{{105, 110}, {130, 110}, {90, 110}, {105, 125}, {205, 205}};
const std::vector<std::uint32_t> kMaskExpected{
    0xFF0000,  // under the opaque half
    0x000080,  // under the transparent half
    0x000080,  // outside the mask's box
    0x000080,
    0x00FF00,  // drawing goes on normally afterwards
};

TEST(SdlPainterMask, ShowsTheChildrenOnlyWhereTheMaskIsOpaque) {
    testing::SoftwareCanvas canvas(800, 480);
    ASSERT_FALSE(SdlPainter(canvas.renderer()).gpuMasks());  // the software renderer multiplies on the CPU
    EXPECT_EQ(drawMaskedScene(canvas.renderer(), kMaskProbes), kMaskExpected);
}

TEST(SdlPainterMask, GpuRenderersComposeTheSamePicture) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver is unloaded at SDL_Quit and its own allocations then read as leaks.
    GTEST_SKIP() << "the system GL driver is not leak-clean under AddressSanitizer";
#endif
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("mask", 0, 0, 800, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
        GTEST_SKIP() << "no accelerated renderer here: " << SDL_GetError();
    }
    {
        EXPECT_TRUE(SdlPainter(renderer).gpuMasks());
        EXPECT_EQ(drawMaskedScene(renderer, kMaskProbes), kMaskExpected);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

TEST_F(PainterTest, PagesAreDrawableAgainAfterTheirGpuTexturesAreRebuilt) {
    auto page = std::dynamic_pointer_cast<SdlTextureSource>(device.createTexture(10, 10, solidPixels(10, 10, 0xFF0000)));
    ASSERT_NE(page, nullptr);
    stage.addChild(std::make_unique<Image>(Texture::fromSource(page)));
    draw();
    ASSERT_EQ(canvas.rgbAt(5, 5), 0xFF0000U);

    // What a lost device leaves behind: the GPU copy no longer holds the picture.
    const auto lost = solidPixels(10, 10, 0x0000FF);
    SDL_UpdateTexture(page->sdlTexture(), nullptr, lost.data(), 40);
    draw();
    ASSERT_EQ(canvas.rgbAt(5, 5), 0x0000FFU);

    device.restoreTextures();
    draw();
    EXPECT_EQ(canvas.rgbAt(5, 5), 0xFF0000U);
    EXPECT_EQ(device.livePages(), 1U);
}

TEST_F(PainterTest, APageReadFromAFileIsReadAgainWhenItsGpuTextureIsRebuilt) {
    // The page lets go of its pixels once uploaded: the rebuild and the pixel copy come from the file.
    const auto file = std::filesystem::temp_directory_path() / ("painter-page-" + std::to_string(::getpid()) + ".ptex");
    std::ofstream(file, std::ios::binary) << *TextureFile::encode(10, 10, solidPixels(10, 10, 0x00FF00), 3);
    auto page = std::dynamic_pointer_cast<SdlTextureSource>(device.loadImage(file.string()));
    ASSERT_NE(page, nullptr);
    stage.addChild(std::make_unique<Image>(Texture::fromSource(page)));
    draw();
    ASSERT_EQ(canvas.rgbAt(5, 5), 0x00FF00U);

    const auto lost = solidPixels(10, 10, 0x0000FF);
    SDL_UpdateTexture(page->sdlTexture(), nullptr, lost.data(), 40);
    device.restoreTextures();
    draw();
    EXPECT_EQ(canvas.rgbAt(5, 5), 0x00FF00U);
    EXPECT_EQ(page->pixels(), solidPixels(10, 10, 0x00FF00));
    std::filesystem::remove(file);
}

TEST(SdlGraphicsDevice, RefusesPixelCountsThatDoNotMatchAndMissingFiles) {
    testing::SoftwareCanvas canvas(4, 4);
    SdlGraphicsDevice device(canvas.renderer());
    EXPECT_EQ(device.createTexture(4, 4, std::vector<std::uint8_t>(63)), nullptr);
    EXPECT_EQ(device.createTexture(0, 4, {}), nullptr);
    EXPECT_EQ(device.loadImage("/nonexistent/picture.png"), nullptr);
    const auto png = device.loadImage(PETALIA_TEST_DATA_DIR "/conformance/dragonbones/Dragon_1_tex.png");
    ASSERT_NE(png, nullptr);
    EXPECT_GT(png->width(), 0);
    EXPECT_EQ(png->pixels().size(), static_cast<std::size_t>(png->width() * png->height() * 4));

    // A texture file goes straight into the texture; its alpha is still read, from the file.
    const auto file = std::filesystem::temp_directory_path() / ("device-page-" + std::to_string(::getpid()) + ".ptex");
    const std::string bytes = *TextureFile::encode(4, 4, solidPixels(4, 4, 0x123456, 77), 3);
    std::ofstream(file, std::ios::binary) << bytes;
    const auto page = device.loadImage(file.string());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->alphaAt(1, 2), std::optional<std::uint8_t>(77));
    std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() - 1);
    EXPECT_EQ(device.loadImage(file.string()), nullptr) << "a damaged texture file";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine::sdl
