#include "engine/app/FrameLoop.h"

#include "engine/platform/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

FrameLoop::FrameLoop(float stageWidth, float stageHeight)
    : _stage(std::make_unique<Stage>(stageWidth, stageHeight)), _touches(*_stage) {}

FrameLoop::~FrameLoop() {
    // Game objects on the stage may still refer to the juggler while they are destroyed.
    _stage.reset();
}

void FrameLoop::setGraphics(Painter* painter, GraphicsDevice* device, FontEngine* fonts) {
    _painter = painter;
    _device = device;
    _fonts = fonts;
}

void FrameLoop::addAnimatable(Animatable* animatable) {
    if (animatable == nullptr) {
        return;
    }
    const bool present = std::any_of(_animatables.begin(), _animatables.end(),
                                     [animatable](const Extra& e) { return e.object == animatable; });
    if (!present) {
        _animatables.push_back({animatable, animatable->animatableLife()});
    }
}

void FrameLoop::removeAnimatable(const Animatable* animatable) {
    for (Extra& e : _animatables) {
        if (e.object == animatable) {
            e.object = nullptr;  // swept after the current frame's advance
        }
    }
}

void FrameLoop::pushInput(InputEvent event) {
    _inputQueue.push_back(std::move(event));
}

void FrameLoop::setTouchScript(std::vector<ScriptedTouch> touches) {
    std::stable_sort(touches.begin(), touches.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    _script = std::move(touches);
    _scriptPos = 0;
}

void FrameLoop::setScriptedInput(std::vector<ScriptedInput> inputs) {
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    _scriptInputs = std::move(inputs);
    _scriptInputPos = 0;
}

void FrameLoop::setScreenshots(std::vector<ScreenshotRequest> requests) {
    _screenshots = std::move(requests);
}

std::optional<std::string> FrameLoop::applyOptions(const AppOptions& options) {
    setScreenshots(options.screenshots);
    if (options.touchScriptPath.empty()) {
        return std::nullopt;
    }
    std::ifstream file(options.touchScriptPath, std::ios::binary);
    if (!file) {
        return "cannot read touch script " + options.touchScriptPath;
    }
    std::ostringstream text;
    text << file.rdbuf();
    TouchScriptResult script = parseTouchScript(text.str());
    if (script.error) {
        return options.touchScriptPath + ": " + *script.error;
    }
    setTouchScript(std::move(script.touches));
    setScriptedInput(std::move(script.inputs));
    return std::nullopt;
}

void FrameLoop::setActive(bool active) {
    if (active == _active) {
        return;
    }
    _active = active;
    if (!active) {
        _touches.cancelAll();
    }
    _application.dispatchEventWith(active ? Event::ACTIVATE : Event::DEACTIVATE);
}

void FrameLoop::handleInput(const InputEvent& event) {
    std::visit(Overloaded{
                   [this](const input::PointerDown& e) {
                       if (_active) _touches.fingerDown(e.fingerId, {e.x, e.y});
                   },
                   [this](const input::PointerMove& e) {
                       if (_active) _touches.fingerMove(e.fingerId, {e.x, e.y});
                   },
                   [this](const input::PointerUp& e) {
                       if (_active) _touches.fingerUp(e.fingerId, {e.x, e.y});
                   },
                   [this](const input::Wheel& e) {
                       if (_active) _touches.wheel({e.x, e.y}, e.steps);
                   },
                   [this](const input::KeyBack&) {
                       KeyboardEvent key(KeyboardEvent::KEY_DOWN, KeyboardEvent::BACK);
                       _application.dispatchEvent(key);
                       if (!key.isDefaultPrevented()) {
                           _quitRequested = true;  // the platform's own meaning of back: leave
                       }
                   },
                   [this](const input::WindowResized& e) { _stage->setFullScreenSize(e.width, e.height); },
                   [this](const input::FocusLost&) { setActive(false); },
                   [this](const input::FocusGained&) { setActive(true); },
                   [this](const input::Minimized&) { setActive(false); },
                   [this](const input::Restored&) { setActive(true); },
                   [this](const input::WillEnterBackground&) { setActive(false); },
                   [this](const input::DidEnterBackground&) { setActive(false); },
                   [](const input::WillEnterForeground&) {},
                   [this](const input::DidEnterForeground&) { setActive(true); },
                   [](const input::LowMemory&) { debugLog("low memory warning from the system"); },
                   [this](const input::RenderTargetsReset&) {
                       if (_device != nullptr) _device->restoreTextures();
                   },
                   [this](const input::RenderDeviceReset&) {
                       if (_device != nullptr) _device->restoreTextures();
                       _application.dispatchEventWith(Event::CONTEXT3D_CREATE);
                   },
                   [this](const input::Quit&) { _quitRequested = true; },
                   [this](const auto& other) {
                       if (_textHandler) _textHandler(InputEvent(other));
                   },
               },
               event);
}

void FrameLoop::injectScriptedTouches() {
    while (_scriptPos < _script.size() && _script[_scriptPos].frame <= _frameCount) {
        const ScriptedTouch& t = _script[_scriptPos++];
        if (t.frame < _frameCount) {
            continue;  // its frame has passed (the script was set late)
        }
        if (t.wheelSteps) {
            pushWheel(t.x, t.y, *t.wheelSteps);
        } else {
            pushTouch(t.phase, t.x, t.y, t.finger);
        }
    }
    while (_scriptInputPos < _scriptInputs.size() && _scriptInputs[_scriptInputPos].frame <= _frameCount) {
        const ScriptedInput& typed = _scriptInputs[_scriptInputPos++];
        if (typed.frame == _frameCount) _inputQueue.push_back(typed.event);
    }
}

void FrameLoop::pushTouch(TouchPhase phase, float stageX, float stageY, int finger) {
    const Point device = _stage->stageToDevice({stageX, stageY});
    switch (phase) {
        case TouchPhase::BEGAN: _inputQueue.push_back(input::PointerDown{finger, device.x, device.y}); break;
        case TouchPhase::MOVED: _inputQueue.push_back(input::PointerMove{finger, device.x, device.y}); break;
        case TouchPhase::ENDED: _inputQueue.push_back(input::PointerUp{finger, device.x, device.y}); break;
        case TouchPhase::HOVER: break;
    }
}

void FrameLoop::pushWheel(float stageX, float stageY, float steps) {
    const Point device = _stage->stageToDevice({stageX, stageY});
    _inputQueue.push_back(input::Wheel{device.x, device.y, steps});
}

void FrameLoop::sendEnterFrame(double passedTime) {
    EnterFrameEvent event(passedTime);
    _stage->broadcastEvent(event);
    _stage->nativeLayer().broadcastEvent(event);
}

void FrameLoop::advance(double passedTime) {
    _juggler.advanceTime(passedTime);
    const std::size_t count = _animatables.size();
    for (std::size_t i = 0; i < count; ++i) {
        Extra& extra = _animatables[i];
        if (extra.object != nullptr && !extra.life.expired()) {
            Animatable* object = extra.object;
            object->advanceTime(passedTime);
        }
    }
    std::erase_if(_animatables, [](const Extra& e) { return e.object == nullptr || e.life.expired(); });
}

void FrameLoop::render() {
    _painter->beginFrame(_stage->fullScreenWidth(), _stage->fullScreenHeight(), _stage->color());
    RenderContext context(*_painter, _device, _fonts);
    _stage->render(context);
    _painter->endFrame();
}

FrameResult FrameLoop::runFrame() {
    FrameResult result;
    injectScriptedTouches();
    // Handlers may queue more input; that waits for the next frame. Most frames have none (and
    // a new queue costs an allocation).
    if (!_inputQueue.empty()) {
        std::deque<InputEvent> pending;
        pending.swap(_inputQueue);
        for (const InputEvent& event : pending) {
            handleInput(event);
        }
    }
    const bool running = _started && _active;
    if (running) {
        sendEnterFrame(FRAME_TIME);
        advance(FRAME_TIME);
        if (_painter != nullptr) {
            render();
            result.rendered = true;
        }
    }
    for (const ScreenshotRequest& request : _screenshots) {
        if (request.frame == _frameCount && result.rendered) {
            result.screenshotPath = request.path;
        }
    }
    ++_frameCount;
    return result;
}

}  // namespace engine
