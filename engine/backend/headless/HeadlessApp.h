#pragma once

#include "engine/app/FrameLoop.h"
#include "engine/backend/headless/FakeFontEngine.h"
#include "engine/backend/headless/FakeGraphicsDevice.h"
#include "engine/backend/headless/RecordingPainter.h"
#include "engine/backend/headless/VirtualClock.h"

namespace engine::headless {

/// A frame loop with the headless services wired in, stepped by hand on virtual time.
/// The window is as large as the stage unless resized.
class HeadlessApp {
public:
    explicit HeadlessApp(int windowWidth = 800, int windowHeight = 480);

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
};

}  // namespace engine::headless
