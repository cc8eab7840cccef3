#include "engine/backend/sdl/SdlApp.h"

#include "engine/app/Clock.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/RequestPacer.h"
#include "engine/backend/sdl/CurlHttpClient.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/overlay/PhotoPicker.h"
#include "engine/overlay/TextInputBox.h"
#include "engine/overlay/ToastOverlay.h"
#include "engine/platform/Extension.h"
#include "engine/platform/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace engine::sdl {

namespace {

/// Why a window could not be seen, when SDL would otherwise open one nobody sees: no display
/// server to talk to, or a driver that draws nowhere. Empty when a display is there or the
/// driver was chosen through SDL_VIDEODRIVER.
std::string missingDisplay(const char* chosenDriver) {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return {};
#if defined(__linux__) && !defined(__ANDROID__)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (chosenDriver == nullptr && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
#endif
    if (chosenDriver != nullptr && (std::string_view(chosenDriver) == "offscreen" || std::string_view(chosenDriver) == "dummy")) {
        return std::string("no display (SDL could only open its '") + chosenDriver + "' video driver)";
    }
    return {};
}

constexpr const char* kHeadlessHint = "; run with --headless to draw without a screen";

SDL_Renderer* createRenderer(SDL_Window* window, bool headless) {
    if (!headless) {
        if (SDL_Renderer* accelerated =
                SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            return accelerated;
        }
        debugLog(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlAppConfig SdlAppConfig::fromOptions(const AppOptions& options, std::string title) {
    SdlAppConfig config;
    config.title = std::move(title);
    config.headless = options.headless;
    config.fullscreen = options.fullscreen;
    if (options.window) {
        config.width = options.window->width;
        config.height = options.window->height;
    }
    return config;
}

SdlApp::SdlApp(const SdlAppConfig& config) : _headless(config.headless) {
    if (_headless && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // The dummy driver gives the software renderer a window surface without loading any
        // GL driver (the offscreen one loads EGL at once, which a software run never uses).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    if (_headless && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // a run without a screen plays to nobody
    }
    // Touches stay touches and the mouse stays the mouse: the translator makes both fingers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL would keep the screen awake from the start; the loop's keep-awake flag decides instead.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!_headless) {
        if (const std::string missing = missingDisplay(nullptr); !missing.empty()) {
            throw std::runtime_error(missing + kHeadlessHint);
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string error = SDL_GetError();
        throw std::runtime_error("cannot start the video: " + error + (_headless ? "" : kHeadlessHint));
    }
    if (!_headless) {
        if (const std::string missing = missingDisplay(SDL_GetCurrentVideoDriver()); !missing.empty()) {
            SDL_Quit();
            throw std::runtime_error(missing + kHeadlessHint);
        }
    }
    IMG_Init(IMG_INIT_PNG);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen && !_headless) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (_headless) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, config.width), std::max(1, config.height), flags);
    if (_window == nullptr) {
        const std::string error = SDL_GetError();
        IMG_Quit();
        SDL_Quit();
        throw std::runtime_error("cannot open the window: " + error);
    }
    _renderer = createRenderer(_window, _headless);
    if (_renderer == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(_window);
        IMG_Quit();
        SDL_Quit();
        throw std::runtime_error("cannot create a renderer: " + error);
    }
    _painter = std::make_unique<SdlPainter>(_renderer);
    _graphics = std::make_unique<SdlGraphicsDevice>(_renderer);
    _fonts = std::make_unique<SdlFontEngine>();
    _audio = SdlAudio::open();
    _http = std::make_unique<CurlHttpClient>();
    _textInput = std::make_unique<SdlTextInput>(_window);
    _services = std::make_unique<SdlPlatformServices>(config.appId, _window, *_textInput);
    updateWindowSize();
}

SdlApp::~SdlApp() {
    applyKeepAwake(false);
    _services.reset();
    _textInput.reset();
    _http.reset();
    _audio.reset();
    _painter.reset();
    _fonts.reset();
    _graphics.reset();  // detaches pages still held elsewhere before their renderer goes
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    IMG_Quit();
    SDL_Quit();
}

void SdlApp::updateWindowSize() {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(_renderer, &_pixelWidth, &_pixelHeight) != 0) {
        _pixelWidth = windowWidth;
        _pixelHeight = windowHeight;
    }
    _input.setWindowSize(windowWidth, windowHeight, _pixelWidth, _pixelHeight);
}

void SdlApp::attach(FrameLoop& loop) {
    loop.setGraphics(_painter.get(), _graphics.get(), _fonts.get());
    // Silent audio keeps its own time: the loop's frames end its channels.
    if (auto* silent = dynamic_cast<Animatable*>(_audio.get())) {
        loop.addAnimatable(silent);
    }
    loop.stage().setFullScreenSize(_pixelWidth, _pixelHeight);
    // Typing and dropped files, from the keyboard or a touch script: the focused field first.
    loop.setTextInputHandler([this](const InputEvent& event) {
        if (!_textInput->handleInput(event)) (void)_services->handleInput(event);
    });
}

void SdlApp::addBetweenFramesTask(std::function<void()> task) { _betweenFrames.push_back(std::move(task)); }
void SdlApp::addAfterFrameTask(std::function<void()> task) { _afterFrame.push_back(std::move(task)); }

void SdlApp::pumpEvents(FrameLoop& loop) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updateWindowSize();
        }
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            _painter->releaseTargets();  // the loop re-uploads the pages when it gets the event
        }
        if (_closeButtonPressesBack && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
            _closingByButton = true;
            loop.pushInput(input::KeyBack{});
            continue;
        }
        if (_closingByButton && event.type == SDL_QUIT) {
            _closingByButton = false;
            continue;
        }
        if (!_textInput->handleEvent(event)) {
            if (auto translated = _input.translate(event)) {
                loop.pushInput(std::move(*translated));
            }
        }
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
            SDL_free(event.drop.file);
        }
    }
}

void SdlApp::runFrame(FrameLoop& loop) {
    for (auto it = _screenshots.begin(); it != _screenshots.end();) {
        if (it->frame == loop.frameCount()) {
            _painter->requestScreenshot(it->path);
            it = _screenshots.erase(it);
        } else {
            ++it;
        }
    }
    (void)loop.runFrame();
    for (const std::string& path : _painter->takeFailedScreenshots()) _failedScreenshots.push_back(path);
    for (const auto& task : _afterFrame) task();
    _http->poll();
    _services->poll();
    ExtensionRegistry::global().poll();
    for (const auto& task : _betweenFrames) {
        task();
    }
    applyKeepAwake(loop.keepAwake());
}

void SdlApp::applyKeepAwake(bool keepAwake) {
    if (keepAwake == _keepAwake) {
        return;
    }
    _keepAwake = keepAwake;
    _services->setKeepAwake(keepAwake);
}

void SdlApp::addOverlays(FrameLoop& loop) {
    _textBox = loop.stage().nativeLayer().addChild(std::make_unique<TextInputBox>());
    _textBox->attach(*_textInput);
    _textInput->setOverlay(_textBox);
    _toast = loop.stage().nativeLayer().addChild(std::make_unique<ToastOverlay>());
    _services->setToastOverlay(_toast);
    _picker = loop.stage().nativeLayer().addChild(std::make_unique<PhotoPicker>(_graphics.get()));
    _services->setPhotoPicker(_picker);
    loop.addAnimatable(_toast);
}

void SdlApp::removeOverlays(FrameLoop& loop) {
    // The overlays belong to this loop's stage; nothing may point at them once it is gone.
    _services->setToastOverlay(nullptr);
    _services->setPhotoPicker(nullptr);
    _textInput->setOverlay(nullptr);
    loop.removeAnimatable(_toast);
    loop.stage().nativeLayer().removeChild(_toast);
    loop.stage().nativeLayer().removeChild(_textBox);
    loop.stage().nativeLayer().removeChild(_picker);
    _toast = nullptr;
    _textBox = nullptr;
}

int SdlApp::run(FrameLoop& loop, const AppOptions& options) {
    attach(loop);
    // Screenshots are taken here, before the frame is presented; the loop only plays the script.
    AppOptions forLoop = options;
    forLoop.screenshots.clear();
    if (const auto error = loop.applyOptions(forLoop)) {
        debugLog("touch script: " + *error);
        return 2;
    }
    _screenshots = options.screenshots;
    addOverlays(loop);
    const auto finished = [&] { return loop.quitRequested() || (options.frames && loop.frameCount() >= *options.frames); };

    SteadyClock clock;
    FramePacer pacer(clock, FrameLoop::FRAME_TIME);
    RequestPacer requests(*_http, clock, FrameLoop::FRAME_TIME);
    _failedScreenshots.clear();
    int exitCode = 0;
    while (!finished()) {
        pumpEvents(loop);
        if (!_failedScreenshots.empty()) {
            exitCode = 1;  // the picture asked for is lost: stop rather than end as if all was well
            break;
        }
        if (_headless) {
            // Virtual time: each frame is one frame time, however long it took, and never
            // ahead of real time while a server request is outstanding.
            requests.beforeFrame();
            runFrame(loop);
            continue;
        }
        for (int due = pacer.framesDue(); due > 0 && !finished(); --due) {
            runFrame(loop);
        }
        const double wait = pacer.secondsUntilNextFrame();
        if (wait > 0.0) {
            SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000.0)));
        }
    }
    if (!_failedScreenshots.empty()) exitCode = 1;
    removeOverlays(loop);
    return exitCode;
}

void SdlApp::raiseWindow() {
    if (_window == nullptr) return;
    SDL_RestoreWindow(_window);
    SDL_RaiseWindow(_window);
}

}  // namespace engine::sdl
