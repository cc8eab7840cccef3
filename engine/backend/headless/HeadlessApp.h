#pragma once

#include "engine/app/Clock.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/RequestPacer.h"
#include "engine/backend/headless/FakeFontEngine.h"
#include "engine/backend/headless/FakeGraphicsDevice.h"
#include "engine/backend/headless/RecordingPainter.h"
#include "engine/backend/headless/VirtualClock.h"

#include <memory>
#include <optional>

namespace engine::headless {

/// A frame loop with the headless services wired in, stepped by hand on virtual time.
/// The window is as large as the stage unless resized. It draws nothing: the painter records
/// the draw calls and the fonts are fakes. For pictures (PNG screenshots of real atlases and
/// text), use `engine::sdl::InProcessApp`, the same stepping on SDL's software renderer.
class HeadlessApp {
public:
    explicit HeadlessApp(int windowWidth = 800, int windowHeight = 480);

    /// Has `step` poll `http` after each frame and pace frames by `RequestPacer`'s rule (virtual
    /// time never runs ahead of real time while a request is outstanding). Null stops it. The
    /// client must outlive the app or be reset first.
    void setHttpClient(HttpClient* http);

    [[nodiscard]] FrameLoop& loop() { return _loop; }
    [[nodiscard]] Stage& stage() { return _loop.stage(); }
    [[nodiscard]] Juggler& juggler() { return _loop.juggler(); }
    [[nodiscard]] RecordingPainter& painter() { return _painter; }
    [[nodiscard]] FakeGraphicsDevice& device() { return _device; }
    [[nodiscard]] FakeFontEngine& fonts() { return _fonts; }
    [[nodiscard]] VirtualClock& clock() { return _clock; }

    /// Runs `frames` frames, moving the virtual clock by one frame time each. Returns the
    /// screenshot paths the frames asked for.
    std::vector<std::string> step(int frames = 1);

    /// Queues a finger at a stage point (converted to device pixels) for the next frame.
    void touch(TouchPhase phase, float stageX, float stageY, int finger = 0);
    /// BEGAN and ENDED at one stage point over two frames.
    void tap(float stageX, float stageY, int finger = 0);

private:
    VirtualClock _clock;
    RecordingPainter _painter;
    FakeGraphicsDevice _device;
    FakeFontEngine _fonts;
    FrameLoop _loop;
    HttpClient* _http = nullptr;
    SteadyClock _realTime;
    std::optional<RequestPacer> _requests;
};

}  // namespace engine::headless
