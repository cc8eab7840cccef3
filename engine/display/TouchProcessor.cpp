#include "engine/display/TouchProcessor.h"

#include "engine/display/Stage.h"
#include "engine/event/WheelEvent.h"

#include <algorithm>

namespace engine {

TouchProcessor::Finger* TouchProcessor::find(int fingerId) {
    const auto it = std::find_if(_fingers.begin(), _fingers.end(), [fingerId](const Finger& f) { return f.touch.id == fingerId; });
    return it == _fingers.end() ? nullptr : &*it;
}

void TouchProcessor::update(Finger& finger, TouchPhase phase, Point device) {
    // Native-layer fingers are measured in device pixels, stage fingers in stage points.
    const Point global = finger.onNativeLayer ? device : _stage.deviceToStage(device);
    finger.touch.previousGlobalX = finger.touch.globalX;
    finger.touch.previousGlobalY = finger.touch.globalY;
    finger.touch.globalX = global.x;
    finger.touch.globalY = global.y;
    finger.touch.phase = phase;
}

void TouchProcessor::fingerDown(int fingerId, Point device) {
    if (const Finger* held = find(fingerId)) {
        // A lost lift: nobody knows where the finger went up, so it ends where it was.
        const Finger old = *held;
        std::erase_if(_fingers, [fingerId](const Finger& f) { return f.touch.id == fingerId; });
        cancel(old);
    }
    Finger finger;
    finger.touch.id = fingerId;
    DisplayObject* target = _stage.hitTestDevice(device);
    finger.onNativeLayer = target != nullptr && target->root() == &_stage.nativeLayer();
    update(finger, TouchPhase::BEGAN, device);
    finger.touch.previousGlobalX = finger.touch.globalX;
    finger.touch.previousGlobalY = finger.touch.globalY;
    finger.touch.target = target;
    if (target != nullptr) {
        finger.touch.targetLife = target->lifeWatch();
    }
    _fingers.push_back(finger);
    dispatch(_fingers.back());
}

void TouchProcessor::fingerMove(int fingerId, Point device) {
    Finger* finger = find(fingerId);
    if (finger == nullptr) {
        return;  // a move without a press (a hovering mouse)
    }
    update(*finger, TouchPhase::MOVED, device);
    dispatch(*finger);
}

void TouchProcessor::fingerUp(int fingerId, Point device) {
    Finger* finger = find(fingerId);
    if (finger == nullptr) {
        return;
    }
    update(*finger, TouchPhase::ENDED, device);
    Finger ended = *finger;
    std::erase_if(_fingers, [fingerId](const Finger& f) { return f.touch.id == fingerId; });
    dispatch(ended);
}

void TouchProcessor::cancelAll() {
    std::vector<Finger> fingers;
    fingers.swap(_fingers);
    for (Finger& finger : fingers) {
        cancel(finger);
    }
}

void TouchProcessor::wheel(Point device, float steps) {
    DisplayObject* target = _stage.hitTestDevice(device);
    if (target == nullptr) {
        return;
    }
    const bool onNativeLayer = target->root() == &_stage.nativeLayer();
    WheelEvent event(onNativeLayer ? device : _stage.deviceToStage(device), steps);
    target->dispatchEvent(event);
}

void TouchProcessor::cancel(Finger finger) {
    finger.touch.previousGlobalX = finger.touch.globalX;
    finger.touch.previousGlobalY = finger.touch.globalY;
    finger.touch.phase = TouchPhase::ENDED;
    finger.touch.cancelled = true;
    dispatch(finger);
}

void TouchProcessor::dispatch(Finger& finger) {
    if (finger.touch.target == nullptr) {
        return;
    }
    if (!finger.touch.targetAlive()) {
        finger.touch.target = nullptr;
        return;
    }
    // Copy the finger: listeners may start or end other touches, which moves `_fingers`.
    const Touch touch = finger.touch;
    TouchEvent event({touch});
    touch.target->dispatchEvent(event);
}

}  // namespace engine
