#include "engine/backend/sdl/InProcessApp.h"

#include <utility>

namespace engine::sdl {
namespace {

SdlAppConfig headlessConfig(int width, int height, std::string appId) {
    SdlAppConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    config.appId = std::move(appId);
    return config;
}

}  // namespace

InProcessApp::InProcessApp(int windowWidth, int windowHeight, std::string appId)
    : _sdl(headlessConfig(windowWidth, windowHeight, std::move(appId))),
      _requests(_sdl.http(), _realTime, FrameLoop::FRAME_TIME) {
    _sdl.attach(_loop);
    _sdl.addOverlays(_loop);
}

InProcessApp::~InProcessApp() { _sdl.removeOverlays(_loop); }

void InProcessApp::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _sdl.pumpEvents(_loop);
        _requests.beforeFrame();
        _sdl.runFrame(_loop);
    }
}

bool InProcessApp::stepAndScreenshot(const std::string& path) {
    _sdl._failedScreenshots.clear();
    _sdl.painter().requestScreenshot(path);
    step();
    const bool saved = _sdl._failedScreenshots.empty();
    _sdl._failedScreenshots.clear();
    return saved;
}

void InProcessApp::touch(TouchPhase phase, float stageX, float stageY, int finger) {
    _loop.pushTouch(phase, stageX, stageY, finger);
}

void InProcessApp::tap(float stageX, float stageY, int finger) {
    touch(TouchPhase::BEGAN, stageX, stageY, finger);
    step();
    touch(TouchPhase::ENDED, stageX, stageY, finger);
    step();
}

}  // namespace engine::sdl
