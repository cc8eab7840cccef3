#include "engine/backend/sdl/SdlApp.h"

#include "engine/app/FrameLoop.h"
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/event/TouchEvent.h"
#include "engine/sound/SilentAudio.h"
#include "engine/texture/Texture.h"
#include "tests/support/PngPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdl {
namespace {

using testsupport::Picture;
using testsupport::readPicture;

std::filesystem::path scratchFile(const std::string& name) { return testsupport::freshFile("petalia-sdl-tests", name); }

SdlAppConfig headlessWindow(int width, int height) {
    SdlAppConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    return config;
}

SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

TEST(SdlApp, HeadlessRunSavesTheRequestedFramesAtTheWindowSize) {
    SdlApp app(headlessWindow(400, 240));
    FrameLoop loop;
    loop.stage().setColor(0x102030);
    auto* red = loop.stage().addChild(std::make_unique<Quad>(400.0f, 240.0f, 0xFF0000));  // the stage's top-left quarter
    // Moves right by 200 stage points a frame, so each shot shows which frame it is.
    red->addEventListener(EnterFrameEvent::ENTER_FRAME, [red](Event&) { red->setX(red->x() + 200.0f); });

    const auto first = scratchFile("frame0.png");
    const auto second = scratchFile("frame1.png");
    AppOptions options;
    options.headless = true;
    options.frames = 3;
    options.screenshots = {{0, first.string()}, {1, second.string()}};

    EXPECT_EQ(app.run(loop, options), 0);
    EXPECT_EQ(loop.frameCount(), 3);
    const Picture shot0 = readPicture(first);
    const Picture shot1 = readPicture(second);
    ASSERT_EQ(shot0.width, 400);
    ASSERT_EQ(shot0.height, 240);
    ASSERT_EQ(shot1.width, 400);
    EXPECT_EQ(shot0.at(50, 60), 0x102030U);   // the quad moved to x = 200 points = 100 pixels
    EXPECT_EQ(shot0.at(150, 60), 0xFF0000U);
    EXPECT_EQ(shot0.at(150, 180), 0x102030U);
    EXPECT_EQ(shot1.at(150, 60), 0x102030U);  // one frame later it starts at 200 pixels
    EXPECT_EQ(shot1.at(250, 60), 0xFF0000U);
}

TEST(SdlApp, AScreenshotThatCannotBeWrittenStopsTheRunWithAFailure) {
    SdlApp app(headlessWindow(80, 48));
    FrameLoop loop;
    AppOptions options;
    options.headless = true;
    options.frames = 10;
    options.screenshots = {{1, std::filesystem::temp_directory_path().string()}};  // a folder, not a file
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.run(loop, options), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("screenshot"), std::string::npos);
    EXPECT_EQ(loop.frameCount(), 2);  // stopped after the frame whose picture was lost
}

/// Sets environment variables for its lifetime (null unsets), then puts the old values back.
class EnvironmentOverride {
public:
    EnvironmentOverride(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            _saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            if (value != nullptr) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    ~EnvironmentOverride() {
        for (const auto& [name, value] : _saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(SdlApp, WithoutADisplayTheWindowIsRefusedWithTheHeadlessHint) {
    const EnvironmentOverride noDisplay{{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}};
    SdlAppConfig config;
    config.width = 80;
    config.height = 48;
    try {
        const SdlApp app(config);
        ADD_FAILURE() << "a window nobody can see was opened";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("no display"), std::string::npos) << message;
        EXPECT_NE(message.find("--headless"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(SdlApp, TheAudioFallbackSaysOneLine) {
    // ALSA on a machine without a sound card prints a dozen lines of its own.
    const EnvironmentOverride alsa{{"SDL_AUDIODRIVER", "alsa"}};
    testing::internal::CaptureStderr();
    { const SdlApp app(headlessWindow(80, 48)); }
    const std::string said = testing::internal::GetCapturedStderr();
    if (!said.empty()) {
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_EQ(said.rfind("audio: no sound device, playing silently", 0), 0U) << said;
    }
}

TEST(SdlApp, WindowOptionSizesTheWindowAndTheStageFollows) {
    const AppOptionsResult parsed = parseAppOptions({"--headless", "--window", "1000x300", "--fullscreen"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const SdlAppConfig config = SdlAppConfig::fromOptions(*parsed.options);
    EXPECT_TRUE(config.headless);
    EXPECT_TRUE(config.fullscreen);
    SdlApp app(config);  // fullscreen is ignored without a screen
    EXPECT_EQ(app.pixelWidth(), 1000);
    EXPECT_EQ(app.pixelHeight(), 300);
    FrameLoop loop;
    app.attach(loop);
    EXPECT_FLOAT_EQ(loop.stage().scaleFactorX(), 1.25f);
    EXPECT_FLOAT_EQ(loop.stage().scaleFactorY(), 0.625f);
    EXPECT_EQ(SdlAppConfig::fromOptions(AppOptions{}).width, 800);
}

TEST(SdlApp, WithoutAnAudioDeviceTheFramesEndSilentSounds) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlApp app(headlessWindow(80, 48));
        ASSERT_NE(dynamic_cast<SilentAudio*>(&app.audio()), nullptr);
        ASSERT_TRUE(app.audio().loadSound("tone", std::filesystem::path(PETALIA_TEST_DATA_DIR) / "sound" / "tone.ogg"));
        FrameLoop loop;
        app.attach(loop);
        const SoundChannel tone = app.audio().play("tone");  // half a second: 15 frames
        for (int frame = 0; frame < 14; ++frame) app.runFrame(loop);
        EXPECT_TRUE(app.audio().isPlaying(tone));
        app.runFrame(loop);
        app.runFrame(loop);
        EXPECT_FALSE(app.audio().isPlaying(tone));
    }
    if (saved != nullptr) {
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

TEST(SdlApp, KeepAwakeHoldsTheScreenSaverOffBetweenFrames) {
    SdlApp app(headlessWindow(80, 48));
    FrameLoop loop;
    app.attach(loop);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);  // off until the game asks
    loop.setKeepAwake(true);
    app.runFrame(loop);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    loop.setKeepAwake(false);
    app.runFrame(loop);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
}

TEST(SdlApp, TouchScriptArrivesThroughTheInputPath) {
    SdlApp app(headlessWindow(400, 240));
    FrameLoop loop;
    auto* target = loop.stage().addChild(std::make_unique<Quad>(100.0f, 100.0f, 0xFFFFFF));
    target->setPosition(300.0f, 200.0f);
    std::vector<std::string> seen;
    target->addEventListener(TouchEvent::TOUCH, [&seen, &loop](Event& event) {
        const Touch& touch = static_cast<TouchEvent&>(event).touches().front();
        const char* phase = touch.phase == TouchPhase::BEGAN ? "began" : touch.phase == TouchPhase::MOVED ? "moved" : "ended";
        seen.push_back(std::to_string(loop.frameCount()) + " " + phase + " " + std::to_string(static_cast<int>(touch.globalX)));
    });
    const auto script = scratchFile("touches.txt");
    std::ofstream(script) << "1 began 350 250\n2 moved 360 250\n3 ended 700 10\n";
    AppOptions options;
    options.headless = true;
    options.frames = 5;
    options.touchScriptPath = script.string();

    EXPECT_EQ(app.run(loop, options), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 began 350", "2 moved 360", "3 ended 700"}));

    std::ofstream(script) << "1 began x y\n";
    FrameLoop other;
    EXPECT_EQ(app.run(other, options), 2);
}

TEST(SdlApp, BackKeyAndFocusReachTheLoop) {
    SdlApp app(headlessWindow(200, 120));
    FrameLoop loop;
    app.attach(loop);
    int backPresses = 0;
    const auto listener = loop.application().addEventListener(KeyboardEvent::KEY_DOWN, [&backPresses](Event& event) {
        if (static_cast<KeyboardEvent&>(event).keyCode() == KeyboardEvent::BACK) {
            ++backPresses;
            event.preventDefault();
        }
    });

    SDL_Event escape = keyDown(SDLK_ESCAPE);
    SDL_PushEvent(&escape);
    app.pumpEvents(loop);
    app.runFrame(loop);
    EXPECT_EQ(backPresses, 1);
    EXPECT_FALSE(loop.quitRequested());  // the game prevented the default

    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focusLost);
    app.pumpEvents(loop);
    app.runFrame(loop);
    EXPECT_FALSE(loop.isActive());

    loop.application().removeEventListener(listener);
    SDL_PushEvent(&escape);
    app.pumpEvents(loop);
    app.runFrame(loop);
    EXPECT_TRUE(loop.quitRequested());  // nobody kept it: back leaves
}

TEST(SdlApp, TheCloseButtonCanPressBackWhileAQuitFromElsewhereStillQuits) {
    SdlApp app(headlessWindow(200, 120));
    FrameLoop loop;
    app.attach(loop);
    app.closeButtonPressesBack();
    int backPresses = 0;
    const auto listener = loop.application().addEventListener(KeyboardEvent::KEY_DOWN, [&backPresses](Event& event) {
        if (static_cast<KeyboardEvent&>(event).keyCode() == KeyboardEvent::BACK) {
            ++backPresses;
            event.preventDefault();
        }
    });
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    // What SDL sends when the last window's close button is pressed: the close, then a quit.
    SDL_PushEvent(&close);
    SDL_PushEvent(&quit);
    app.pumpEvents(loop);
    app.runFrame(loop);
    EXPECT_EQ(backPresses, 1);
    EXPECT_FALSE(loop.quitRequested());

    SDL_PushEvent(&quit);  // a signal, or the platform's own quit
    app.pumpEvents(loop);
    app.runFrame(loop);
    EXPECT_EQ(backPresses, 1);
    EXPECT_TRUE(loop.quitRequested());
    loop.application().removeEventListener(listener);
}

TEST(SdlApp, AResizedWindowStretchesTheStageOverItsNewSize) {
    SdlApp app(headlessWindow(400, 240));
    FrameLoop loop;
    app.attach(loop);
    loop.stage().addChild(std::make_unique<Quad>(400.0f, 240.0f, 0xFF0000))->setPosition(400.0f, 240.0f);
    SDL_SetWindowSize(app.window(), 1600, 240);
    const auto shot = scratchFile("resized.png");
    app.pumpEvents(loop);
    app.painter().requestScreenshot(shot.string());
    app.runFrame(loop);

    EXPECT_EQ(loop.stage().fullScreenWidth(), 1600);
    EXPECT_EQ(loop.stage().fullScreenHeight(), 240);
    const Picture png = readPicture(shot);
    ASSERT_EQ(png.width, 1600);
    EXPECT_EQ(png.at(805, 125), 0xFF0000U);  // the stage's bottom-right quarter
    EXPECT_EQ(png.at(795, 125), 0x000000U);
    EXPECT_EQ(png.at(805, 115), 0x000000U);
}

TEST(SdlApp, TexturesAreDrawableAfterADeviceReset) {
    SdlApp app(headlessWindow(100, 60));
    FrameLoop loop;
    app.attach(loop);
    std::vector<std::uint8_t> green;
    for (int i = 0; i < 16 * 16; ++i) {
        green.insert(green.end(), {0, 255, 0, 255});
    }
    auto page = std::dynamic_pointer_cast<SdlTextureSource>(app.graphics().createTexture(16, 16, green, "green"));
    ASSERT_NE(page, nullptr);
    auto* cover = loop.stage().addChild(std::make_unique<Image>(Texture::fromSource(page)));
    cover->setScaleX(800.0f / 16.0f);  // the whole stage
    cover->setScaleY(480.0f / 16.0f);

    // What a lost device leaves: the GPU copy no longer holds the picture.
    const std::vector<std::uint8_t> garbage(16 * 16 * 4, 0);
    SDL_UpdateTexture(page->sdlTexture(), nullptr, garbage.data(), 16 * 4);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    const auto shot = scratchFile("after-reset.png");
    app.pumpEvents(loop);
    app.painter().requestScreenshot(shot.string());
    app.runFrame(loop);

    const Picture png = readPicture(shot);
    ASSERT_EQ(png.width, 100);
    EXPECT_EQ(png.at(40, 30), 0x00FF00U);
}

}  // namespace
}  // namespace engine::sdl
