#include "engine/backend/headless/HeadlessApp.h"

#include "engine/net/HttpClient.h"

namespace engine::headless {

HeadlessApp::HeadlessApp(int windowWidth, int windowHeight) {
    _loop.stage().setFullScreenSize(windowWidth, windowHeight);
    _loop.setGraphics(&_painter, &_device, &_fonts);
}

void HeadlessApp::setHttpClient(HttpClient* http) {
    _http = http;
    _requests.reset();
    if (http != nullptr) _requests.emplace(*http, _realTime, FrameLoop::FRAME_TIME);
}

std::vector<std::string> HeadlessApp::step(int frames) {
    std::vector<std::string> screenshots;
    for (int i = 0; i < frames; ++i) {
        if (_requests) _requests->beforeFrame();
        _clock.advance(FrameLoop::FRAME_TIME);
        FrameResult result = _loop.runFrame();
        if (_http != nullptr) _http->poll();
        if (result.screenshotPath) {
            screenshots.push_back(std::move(*result.screenshotPath));
        }
    }
    return screenshots;
}

void HeadlessApp::touch(TouchPhase phase, float stageX, float stageY, int finger) {
    _loop.pushTouch(phase, stageX, stageY, finger);
}

void HeadlessApp::tap(float stageX, float stageY, int finger) {
    touch(TouchPhase::BEGAN, stageX, stageY, finger);
    step();
    touch(TouchPhase::ENDED, stageX, stageY, finger);
    step();
}

}  // namespace engine::headless
