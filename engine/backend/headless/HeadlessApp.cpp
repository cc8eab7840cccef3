#include "engine/backend/headless/HeadlessApp.h"

namespace engine::headless {

HeadlessApp::HeadlessApp(int windowWidth, int windowHeight) {
    _loop.stage().setFullScreenSize(windowWidth, windowHeight);
    _loop.setGraphics(&_painter, &_device, &_fonts);
}

std::vector<std::string> HeadlessApp::step(int frames) {
    std::vector<std::string> screenshots;
    for (int i = 0; i < frames; ++i) {
        _clock.advance(FrameLoop::FRAME_TIME);
        FrameResult result = _loop.runFrame();
        if (result.screenshotPath) {
            screenshots.push_back(std::move(*result.screenshotPath));
        }
    }
    return screenshots;
}

void HeadlessApp::touch(TouchPhase phase, float stageX, float stageY, int finger) {
    const Point device = _loop.stage().stageToDevice({stageX, stageY});
    switch (phase) {
        case TouchPhase::BEGAN: _loop.pushInput(input::PointerDown{finger, device.x, device.y}); break;
        case TouchPhase::MOVED: _loop.pushInput(input::PointerMove{finger, device.x, device.y}); break;
        case TouchPhase::ENDED: _loop.pushInput(input::PointerUp{finger, device.x, device.y}); break;
        case TouchPhase::HOVER: break;
    }
}

void HeadlessApp::tap(float stageX, float stageY, int finger) {
    touch(TouchPhase::BEGAN, stageX, stageY, finger);
    step();
    touch(TouchPhase::ENDED, stageX, stageY, finger);
    step();
}

}  // namespace engine::headless
