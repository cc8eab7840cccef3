#include "engine/anim/Tween.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/Quad.h"
#include "engine/event/TouchEvent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using headless::HeadlessApp;

struct Counter : Animatable {
    std::vector<std::string>* log;
    double total = 0.0;
    explicit Counter(std::vector<std::string>* l) : log(l) {}
    void advanceTime(double seconds) override {
        total += seconds;
        log->push_back("animatable");
    }
};

TEST(FrameLoop, EachFrameRunsInputTouchesEnterFrameJugglerAnimatablesThenRender) {
    HeadlessApp app;
    std::vector<std::string> log;
    auto* box = app.stage().addChild(std::make_unique<Quad>(100.0f, 100.0f));
    box->addEventListener(TouchEvent::TOUCH, [&](Event&) { log.push_back("touch"); });
    box->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        log.push_back("enterFrame");
        EXPECT_DOUBLE_EQ(static_cast<EnterFrameEvent&>(e).passedTime(), 1.0 / 30.0);
    });
    app.juggler().delayedCall([&] { log.push_back("juggler"); }, 0.0);
    Counter counter(&log);
    app.loop().addAnimatable(&counter);
    app.loop().addAnimatable(&counter);  // kept once
    app.touch(TouchPhase::BEGAN, 10, 10);
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "enterFrame", "juggler", "animatable"}));
    EXPECT_EQ(app.painter().framesPainted(), 1);
    app.step(29);
    EXPECT_NEAR(counter.total, 1.0, 1e-9);
    EXPECT_EQ(app.loop().frameCount(), 30);
}

TEST(FrameLoop, EnterFrameReachesInvisibleListenersAndSurvivesRemovalDuringIt) {
    HeadlessApp app;
    int hiddenFrames = 0;
    int secondFrames = 0;
    auto* hiddenParent = app.stage().addChild(std::make_unique<Sprite>());
    hiddenParent->setVisible(false);
    auto* hidden = hiddenParent->addChild(std::make_unique<Quad>(1.0f, 1.0f));
    hidden->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++hiddenFrames; });
    auto* remover = app.stage().addChild(std::make_unique<Quad>(1.0f, 1.0f));
    auto* second = app.stage().addChild(std::make_unique<Quad>(1.0f, 1.0f));
    second->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++secondFrames; });
    remover->addEventListener(Event::ENTER_FRAME, [&](Event&) { app.stage().removeChild(second); });
    Sprite offStage;
    int offStageFrames = 0;
    offStage.addEventListener(Event::ENTER_FRAME, [&](Event&) { ++offStageFrames; });

    app.step(3);
    EXPECT_EQ(hiddenFrames, 3);
    EXPECT_EQ(secondFrames, 0);  // destroyed before its turn in the first frame
    EXPECT_EQ(offStageFrames, 0);
}

TEST(FrameLoop, DeactivationStopsAdvancingAndRenderingUntilActivated) {
    HeadlessApp app;
    std::vector<std::string> events;
    app.loop().application().addEventListener(Event::DEACTIVATE, [&](Event&) { events.push_back("deactivate"); });
    app.loop().application().addEventListener(Event::ACTIVATE, [&](Event&) { events.push_back("activate"); });
    auto* quad = app.stage().addChild(std::make_unique<Quad>(1.0f, 1.0f));
    app.juggler().tween(quad, 1.0, {{"x", 30.0f}}, TweenOptions().withEase(&Ease::linear));

    app.step(3);
    app.loop().pushInput(input::FocusLost{});
    app.loop().pushInput(input::WillEnterBackground{});  // already inactive: no second event
    app.step(10);
    EXPECT_FALSE(app.loop().isActive());
    EXPECT_NEAR(quad->x(), 3.0f, 1e-4f);
    EXPECT_EQ(app.painter().framesPainted(), 3);
    app.loop().pushInput(input::DidEnterForeground{});
    app.step();
    EXPECT_NEAR(quad->x(), 4.0f, 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"deactivate", "activate"}));

    app.loop().stop();
    app.step();
    EXPECT_EQ(app.painter().framesPainted(), 4);
    app.loop().start();
    app.step();
    EXPECT_EQ(app.painter().framesPainted(), 5);
}

TEST(FrameLoop, BackKeyQuitsUnlessTheGamePreventsIt) {
    HeadlessApp app;
    app.loop().pushInput(input::KeyBack{});
    app.step();
    EXPECT_TRUE(app.loop().quitRequested());

    HeadlessApp game;
    int backs = 0;
    game.loop().application().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        if (static_cast<KeyboardEvent&>(e).keyCode() == KeyboardEvent::BACK) {
            ++backs;
            e.preventDefault();
        }
    });
    game.loop().pushInput(input::KeyBack{});
    game.step();
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(game.loop().quitRequested());
}

TEST(FrameLoop, DeviceResetRestoresTexturesAndTextGoesToItsHandler) {
    HeadlessApp app;
    auto page = app.device().createTexture(2, 2, std::vector<std::uint8_t>(16), "p");
    std::string typed;
    app.loop().setTextInputHandler([&](const InputEvent& e) {
        if (const auto* text = std::get_if<input::TextInput>(&e)) typed += text->text;
    });
    app.loop().pushInput(input::RenderDeviceReset{});
    app.loop().pushInput(input::TextInput{"꽃"});
    app.step();
    EXPECT_EQ(app.device().restoreCount(), 1);
    EXPECT_EQ(app.device().lastRestoredPages(), 1);
    EXPECT_EQ(typed, "꽃");
}

TEST(FrameLoop, TouchScriptPlaysAtItsFramesAndScreenshotsAreAskedFor) {
    HeadlessApp app(1600, 960);
    std::vector<std::string> log;
    auto* box = app.stage().addChild(std::make_unique<Quad>(100.0f, 100.0f));
    box->setPosition(100, 100);
    box->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        const Touch& t = static_cast<TouchEvent&>(e).touches()[0];
        log.push_back(std::to_string(app.loop().frameCount()) + ":" + std::to_string(static_cast<int>(t.globalX)));
    });
    const TouchScriptResult script = parseTouchScript("# tap the box\n2 began 150 150\n\n4 ended 160 150\n");
    ASSERT_FALSE(script.error);
    app.loop().setTouchScript(script.touches);
    app.loop().setScreenshots({{3, "/tmp/a.png"}, {5, "/tmp/b.png"}});
    EXPECT_EQ(app.step(3), std::vector<std::string>{});
    EXPECT_EQ(app.step(3), (std::vector<std::string>{"/tmp/a.png", "/tmp/b.png"}));
    EXPECT_EQ(log, (std::vector<std::string>{"2:150", "4:160"}));  // stage points, though the window is doubled
}

struct ScriptCase {
    const char* text;
    const char* errorLine;  // nullptr when valid
    std::size_t touches;
};

class TouchScriptTable : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(TouchScriptTable, ParsesOrReportsTheBadLine) {
    const TouchScriptResult result = parseTouchScript(GetParam().text);
    if (GetParam().errorLine == nullptr) {
        EXPECT_FALSE(result.error) << *result.error;
        EXPECT_EQ(result.touches.size(), GetParam().touches);
    } else {
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->rfind(GetParam().errorLine, 0), 0u) << *result.error;
        EXPECT_TRUE(result.touches.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchScriptTable,
                         ::testing::Values(ScriptCase{"", nullptr, 0}, ScriptCase{"0 BEGAN 1.5 2 3\r\n1 moved 2 2", nullptr, 2},
                                           ScriptCase{"1 began 10 10\nnot a line", "line 2:", 0},
                                           ScriptCase{"1 pressed 10 10", "line 1:", 0},
                                           ScriptCase{"-1 began 10 10", "line 1:", 0},
                                           ScriptCase{"1 began 10", "line 1:", 0},
                                           ScriptCase{"1 began 10 10 0 extra", "line 1:", 0},
                                           ScriptCase{"\n\n1 ended x 10", "line 3:", 0},
                                           ScriptCase{"1 began 10 10 -2", "line 1:", 0},
                                           ScriptCase{"1 WHEEL 10 10 -1.5\n2 wheel 1 1 3", nullptr, 2},
                                           ScriptCase{"1 wheel 10 10", "line 1:", 0},
                                           ScriptCase{"1 wheel 10 10 up", "line 1:", 0},
                                           ScriptCase{"1 wheel 10 10 nan", "line 1:", 0}));

TEST(TouchScript, SortsByFrameKeepingFileOrder) {
    const TouchScriptResult result = parseTouchScript("5 ended 1 1\n2 began 1 1\n5 began 2 2 1");
    ASSERT_EQ(result.touches.size(), 3u);
    EXPECT_EQ(result.touches[0], (ScriptedTouch{2, TouchPhase::BEGAN, 1, 1, 0, std::nullopt}));
    EXPECT_EQ(result.touches[1].phase, TouchPhase::ENDED);
    EXPECT_EQ(result.touches[2], (ScriptedTouch{5, TouchPhase::BEGAN, 2, 2, 1, std::nullopt}));
}

TEST(TouchScript, TypingLinesReachTheTextHandlerAtTheirFrames) {
    const TouchScriptResult result =
        parseTouchScript("3 text 루미 꽃집\n1 edit ㄹ\n2 edit\n4 key backspace\n4 paste a b\n5 drop /tmp/x y.png\n6 key up");
    EXPECT_TRUE(result.error.value_or("").starts_with("line 7: ")) << result.error.value_or("");
    const TouchScriptResult good = parseTouchScript("3 text 루미 꽃집\n1 edit ㄹ\n2 edit\n4 key backspace\n4 paste a b\n5 drop /tmp/x y.png");
    ASSERT_FALSE(good.error);
    HeadlessApp app;
    std::vector<std::string> seen;
    app.loop().setTextInputHandler([&](const InputEvent& e) {
        const std::string frame = std::to_string(app.loop().frameCount()) + ":";
        if (const auto* t = std::get_if<input::TextInput>(&e)) seen.push_back(frame + "text " + t->text);
        if (const auto* t = std::get_if<input::TextEditing>(&e)) seen.push_back(frame + "edit " + t->text);
        if (const auto* t = std::get_if<input::TextPaste>(&e)) seen.push_back(frame + "paste " + t->text);
        if (const auto* t = std::get_if<input::FileDropped>(&e)) seen.push_back(frame + "drop " + t->path);
        if (const auto* k = std::get_if<input::EditKey>(&e)) {
            seen.push_back(frame + (k->kind == input::EditKey::Kind::Backspace ? "backspace" : "other key"));
        }
    });
    app.loop().setScriptedInput(good.inputs);
    for (int frame = 0; frame < 7; ++frame) app.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"1:edit ㄹ", "2:edit ", "3:text 루미 꽃집", "4:backspace", "4:paste a b",
                                              "5:drop /tmp/x y.png"}));
}

TEST(AppOptions, ReadsTheCommonOptionsAndKeepsTheRest) {
    const AppOptionsResult ok = parseAppOptions({"--headless", "--frames", "60", "--screenshot", "59:/tmp/a.png",
                                                 "--screenshot", "10:b.png", "--touch-script", "taps.txt", "--fullscreen",
                                                 "--window", "1600x960", "--data"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_TRUE(ok.options->headless);
    EXPECT_TRUE(ok.options->fullscreen);
    EXPECT_EQ(ok.options->window, (WindowSize{1600, 960}));
    EXPECT_EQ(ok.options->frames, 60);
    EXPECT_EQ(ok.options->screenshots,
              (std::vector<ScreenshotRequest>{{59, "/tmp/a.png"}, {10, "b.png"}}));
    EXPECT_EQ(ok.options->touchScriptPath, "taps.txt");
    EXPECT_EQ(ok.options->rest, std::vector<std::string>{"--data"});
    EXPECT_FALSE(parseAppOptions({"--headless"}).options->window);

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--frames"}, {"--frames", "ten"}, {"--frames", "0"}, {"--screenshot", "shot.png"},
          {"--screenshot", "5:"}, {"--screenshot", "x:a.png"}, {"--touch-script"}, {"--window"},
          {"--window", "800"}, {"--window", "800x"}, {"--window", "0x480"}, {"--window", "800x-1"},
          {"--window", "16385x480"}, {"--window", "800x480x2"}}) {
        const AppOptionsResult result = parseAppOptions(bad);
        EXPECT_FALSE(result.options) << bad[0];
        EXPECT_FALSE(result.error.empty());
    }

    const char* argv[] = {"petalia", "--headless"};
    EXPECT_TRUE(parseAppOptions(2, argv).options->headless);
}

TEST(FrameLoop, ApplyOptionsReportsAMissingOrBadScript) {
    FrameLoop loop;
    AppOptions options;
    options.touchScriptPath = "/nonexistent/taps.txt";
    EXPECT_TRUE(loop.applyOptions(options));

    const std::string path = ::testing::TempDir() + "bad_taps.txt";
    std::ofstream(path) << "1 began 1 1\n2 wiggle 1 1\n";
    options.touchScriptPath = path;
    const std::optional<std::string> error = loop.applyOptions(options);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("line 2"), std::string::npos);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(FramePacer, CountsDueFramesAndDropsALongStall) {
    headless::VirtualClock clock;
    FramePacer pacer(clock, 0.1);
    EXPECT_EQ(pacer.framesDue(), 1);  // the first frame is due at once
    EXPECT_EQ(pacer.framesDue(), 0);
    EXPECT_NEAR(pacer.secondsUntilNextFrame(), 0.1, 1e-12);
    clock.advance(0.25);
    EXPECT_EQ(pacer.framesDue(), 2);
    clock.advance(10.0);
    EXPECT_EQ(pacer.framesDue(4), 4);  // no burst of a hundred frames
    EXPECT_EQ(pacer.framesDue(4), 0);
}

}  // namespace
}  // namespace engine
