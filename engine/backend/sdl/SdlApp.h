#pragma once

#include "engine/app/AppOptions.h"
#include "engine/backend/sdl/SdlFontEngine.h"
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/SdlPlatformServices.h"
#include "engine/backend/sdl/SdlTextInput.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Audio;
class PhotoPicker;
class FrameLoop;
class HttpClient;
}  // namespace engine

namespace engine::sdl {

/// How the window is made and what the services are called.
struct SdlAppConfig {
    std::string title = "Petalia";
    /// Names the private storage folder (a plain file name).
    std::string appId = "petalia";
    /// Window size in window units (device pixels unless the screen is high-DPI).
    int width = 800;
    int height = 480;
    bool fullscreen = false;
    /// No screen: the dummy video driver and silent audio (unless SDL_VIDEODRIVER or
    /// SDL_AUDIODRIVER name others), the software renderer, and virtual time: every frame
    /// exactly 1/30 s, run back to back, but never ahead of real time while an HTTP request is
    /// outstanding (see `RequestPacer`).
    bool headless = false;

    /// The defaults with `--headless`, `--fullscreen` and `--window WxH` applied.
    static SdlAppConfig fromOptions(const AppOptions& options, std::string title = "Petalia");
};

/// The desktop and Android backend: the SDL window and renderer with the painter, graphics
/// device and fonts that draw on them, the services that need SDL (audio, HTTP, the native text
/// field), and the loop that feeds a `FrameLoop` with SDL's events at 30 frames per second.
/// One per process; SDL is shut down with it. Objects using its services must go first.
class SdlApp {
public:
    /// Opens the window and renderer. Throws std::runtime_error when SDL cannot start, and
    /// (unless headless) when there is no display to show the window on, rather than running an
    /// invisible window: the message is one line ending with the hint to use --headless. That
    /// is a start-up failure, never one during the frame loop.
    explicit SdlApp(const SdlAppConfig& config);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    [[nodiscard]] SDL_Window* window() const { return _window; }
    /// Brings the window to the front (a notification of the game was opened).
    void raiseWindow();
    [[nodiscard]] SDL_Renderer* renderer() const { return _renderer; }
    [[nodiscard]] SdlPainter& painter() { return *_painter; }
    [[nodiscard]] SdlGraphicsDevice& graphics() { return *_graphics; }
    [[nodiscard]] SdlFontEngine& fonts() { return *_fonts; }
    /// SDL_mixer audio, or a silent stand-in when there is no audio device.
    [[nodiscard]] Audio& audio() { return *_audio; }
    /// The HTTP client; its answers are delivered after each frame.
    [[nodiscard]] HttpClient& http() { return *_http; }
    /// The native single-line text field laid over the game.
    [[nodiscard]] SdlTextInput& textInput() { return *_textInput; }
    /// Locale, device id, private files, URLs, alerts, photo picker, sharing, toasts.
    [[nodiscard]] SdlPlatformServices& services() { return *_services; }
    [[nodiscard]] bool headless() const { return _headless; }
    /// The renderer's output in device pixels.
    [[nodiscard]] int pixelWidth() const { return _pixelWidth; }
    [[nodiscard]] int pixelHeight() const { return _pixelHeight; }

    /// Hands the painter, graphics device and fonts to `loop`, tells its stage the window size,
    /// and has the loop advance the silent stand-in audio when there is no audio device.
    void attach(FrameLoop& loop);

    /// The window's close button presses the back key instead of quitting (a phone has no close
    /// button, and the game answers its back key); a quit from anywhere else still quits.
    void closeButtonPressesBack() { _closeButtonPressesBack = true; }
    /// Called after every frame, on the game thread (the HTTP client's poll, for instance).
    void addBetweenFramesTask(std::function<void()> task);
    /// Called right after every frame, before the HTTP client and the platform deliver what
    /// came in meanwhile: what it sees is what the frame drew.
    void addAfterFrameTask(std::function<void()> task);

    /// Applies the automation options (touch script, screenshots, `--frames`) and runs `loop`
    /// until it asks to quit or the frame count is reached. While it runs, the toast and the
    /// text field are drawn on the loop's native layer. Headless runs follow `RequestPacer`'s
    /// rule: virtual time never runs ahead of real time while an HTTP request is outstanding.
    /// Returns the process exit code: 0; 2 for a bad touch script; 1 when a screenshot could not
    /// be written (the run stops after that frame).
    int run(FrameLoop& loop, const AppOptions& options);

    /// Moves every pending SDL event into `loop` (also handles resizes and GPU resets).
    void pumpEvents(FrameLoop& loop);
    /// Runs one frame of `loop`, saving the screenshots due at this frame, then the
    /// between-frames tasks and keep-awake.
    void runFrame(FrameLoop& loop);

private:
    friend class InProcessApp;  // steps frames itself, with the overlays and screenshot checks of run()

    void updateWindowSize();
    void applyKeepAwake(bool keepAwake);
    void addOverlays(FrameLoop& loop);
    void removeOverlays(FrameLoop& loop);

    bool _closeButtonPressesBack = false;
    bool _closingByButton = false;  // SDL follows the last window's close with a quit
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlPainter> _painter;
    std::unique_ptr<SdlGraphicsDevice> _graphics;
    std::unique_ptr<SdlFontEngine> _fonts;
    std::unique_ptr<Audio> _audio;
    std::unique_ptr<HttpClient> _http;
    std::unique_ptr<SdlTextInput> _textInput;
    std::unique_ptr<SdlPlatformServices> _services;
    ToastOverlay* _toast = nullptr;
    TextInputBox* _textBox = nullptr;
    PhotoPicker* _picker = nullptr;
    SdlInputTranslator _input;
    std::vector<std::function<void()>> _afterFrame;
    std::vector<std::function<void()>> _betweenFrames;
    std::vector<ScreenshotRequest> _screenshots;
    std::vector<std::string> _failedScreenshots;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    bool _headless = false;
    bool _keepAwake = false;
};

}  // namespace engine::sdl
