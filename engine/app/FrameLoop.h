#pragma once

#include "engine/anim/Juggler.h"
#include "engine/app/AppOptions.h"
#include "engine/app/InputEvent.h"
#include "engine/app/TouchScript.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchProcessor.h"
#include "engine/event/EventDispatcher.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FontEngine;
class GraphicsDevice;
class Painter;

/// What one frame did, for the backend.
struct FrameResult {
    bool rendered = false;
    /// Where to save a screenshot of the frame just drawn, if one was asked for.
    std::optional<std::string> screenshotPath;
};

/// The platform-independent frame loop. It owns the stage, the root juggler and the list of
/// extra animatables (clocks, timers). Each frame: queued input → touches → ENTER_FRAME →
/// juggler and animatables advanced by the frame time → render. Lifecycle events arrive on
/// `application()`: ACTIVATE, DEACTIVATE and KeyboardEvent KEY_DOWN with `KeyboardEvent::BACK`
/// (when no listener prevents its default, the loop asks to quit). While deactivated or
/// stopped the loop neither advances nor renders.
class FrameLoop {
public:
    static constexpr double FRAME_RATE = 30.0;
    static constexpr double FRAME_TIME = 1.0 / FRAME_RATE;

    FrameLoop(float stageWidth = 800.0f, float stageHeight = 480.0f);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    [[nodiscard]] Stage& stage() { return *_stage; }
    [[nodiscard]] Juggler& juggler() { return _juggler; }
    /// Where application-wide events are sent (activate, deactivate, key down).
    [[nodiscard]] EventDispatcher& application() { return _application; }

    /// The services drawing needs; the pointers must outlive the loop or be reset.
    void setGraphics(Painter* painter, GraphicsDevice* device, FontEngine* fonts);

    /// Extra things advanced every frame after the juggler (not owned; destroyed ones are
    /// dropped). Adding one twice keeps one entry.
    void addAnimatable(Animatable* animatable);
    void removeAnimatable(const Animatable* animatable);

    /// Queues platform input for the next frame.
    void pushInput(InputEvent event);
    /// Queues a finger at a stage point (converted to device pixels) for the next frame;
    /// HOVER queues nothing.
    void pushTouch(TouchPhase phase, float stageX, float stageY, int finger = 0);
    /// Queues a wheel turn of `steps` with the pointer at a stage point, for the next frame.
    void pushWheel(float stageX, float stageY, float steps);
    /// Runs one frame of `FRAME_TIME` seconds.
    FrameResult runFrame();
    /// Frames run so far (the next frame's number).
    [[nodiscard]] int frameCount() const { return _frameCount; }

    /// Starts and stops the display list (advancing and rendering).
    void start() { _started = true; }
    void stop() { _started = false; }
    [[nodiscard]] bool isStarted() const { return _started; }
    /// False between a deactivating event (focus lost, minimised, background) and the
    /// matching activating one.
    [[nodiscard]] bool isActive() const { return _active; }
    /// Whether the screen should stay awake (read by the backend).
    [[nodiscard]] bool keepAwake() const { return _keepAwake; }
    void setKeepAwake(bool keepAwake) { _keepAwake = keepAwake; }
    /// Set by a Quit event, an unprevented back key, or `requestQuit`.
    [[nodiscard]] bool quitRequested() const { return _quitRequested; }
    void requestQuit() { _quitRequested = true; }

    /// Plays scripted touches (stage points) through the input path at their frames.
    void setTouchScript(std::vector<ScriptedTouch> touches);
    /// Plays scripted typing through the input path at its frames (to the text input handler).
    void setScriptedInput(std::vector<ScriptedInput> inputs);
    void setScreenshots(std::vector<ScreenshotRequest> requests);
    /// Applies the automation options (touch script file, screenshots). Returns an error
    /// message for an unreadable or bad touch script.
    [[nodiscard]] std::optional<std::string> applyOptions(const AppOptions& options);

    /// Text and file input the loop does not handle itself is passed here (e.g. to a native
    /// text field). Called on the game thread during `runFrame`.
    void setTextInputHandler(std::function<void(const InputEvent&)> handler) { _textHandler = std::move(handler); }

private:
    void handleInput(const InputEvent& event);
    void setActive(bool active);
    void injectScriptedTouches();
    void sendEnterFrame(double passedTime);
    void advance(double passedTime);
    void render();

    std::unique_ptr<Stage> _stage;
    TouchProcessor _touches;
    Juggler _juggler;
    EventDispatcher _application;
    struct Extra {
        Animatable* object;
        std::weak_ptr<const void> life;
    };
    std::vector<Extra> _animatables;
    std::deque<InputEvent> _inputQueue;
    std::vector<ScriptedTouch> _script;
    std::size_t _scriptPos = 0;
    std::vector<ScriptedInput> _scriptInputs;
    std::size_t _scriptInputPos = 0;
    std::vector<ScreenshotRequest> _screenshots;
    std::function<void(const InputEvent&)> _textHandler;
    Painter* _painter = nullptr;
    GraphicsDevice* _device = nullptr;
    FontEngine* _fonts = nullptr;
    int _frameCount = 0;
    bool _started = true;
    bool _active = true;
    bool _keepAwake = false;
    bool _quitRequested = false;
};

}  // namespace engine
