#pragma once

#include "engine/app/Clock.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/RequestPacer.h"
#include "engine/backend/sdl/SdlApp.h"

#include <string>

namespace engine::sdl {

/// A headless app inside the calling process that draws for real, stepped by hand: an `SdlApp`
/// on SDL's dummy video driver with its software renderer (the atlases, TrueType text and
/// masks the player's build draws), the dummy audio driver, and a `FrameLoop`. Time is virtual
/// (one frame time per frame), held to real time while HTTP requests are outstanding
/// (`RequestPacer`). For end-to-end tests that look at what is drawn; `headless::HeadlessApp`
/// is the lighter choice for tests that only inspect the draw calls. Rasterising that one's
/// recorded draw list would have been a second renderer to keep in step with this one, so
/// pictures come from here. One at a time per process (SDL is process-wide).
class InProcessApp {
public:
    /// Opens the hidden window of `windowWidth` × `windowHeight` device pixels over an 800 × 480
    /// stage; `appId` names the private storage folder. Throws std::runtime_error when SDL
    /// cannot start.
    explicit InProcessApp(int windowWidth = 800, int windowHeight = 480, std::string appId = "petalia");
    ~InProcessApp();
    InProcessApp(const InProcessApp&) = delete;
    InProcessApp& operator=(const InProcessApp&) = delete;

    /// The services: graphics device, fonts, audio, HTTP client, platform services.
    [[nodiscard]] SdlApp& sdl() { return _sdl; }
    [[nodiscard]] FrameLoop& loop() { return _loop; }
    [[nodiscard]] Stage& stage() { return _loop.stage(); }
    [[nodiscard]] Juggler& juggler() { return _loop.juggler(); }

    /// Runs `frames` frames, each as `SdlApp::run` does: SDL's events, the frame, then the HTTP
    /// answers, the services and the between-frames tasks.
    void step(int frames = 1);
    /// Runs one more frame and saves its picture (device pixels) as a PNG file; false when it
    /// could not be written (the reason is logged).
    [[nodiscard]] bool stepAndScreenshot(const std::string& path);

    /// Queues a finger at a stage point for the next frame.
    void touch(TouchPhase phase, float stageX, float stageY, int finger = 0);
    /// BEGAN and ENDED at one stage point over two frames.
    void tap(float stageX, float stageY, int finger = 0);

private:
    SdlApp _sdl;
    FrameLoop _loop;
    SteadyClock _realTime;
    RequestPacer _requests;
};

}  // namespace engine::sdl
