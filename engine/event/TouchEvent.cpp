/*
 * Converts touch positions into an object's own space and finds the touches that landed on an
 * object or on something inside it. The pointers handed out refer to the event's own list, so they
 * must not outlive the event.
 */
#include "engine/event/TouchEvent.h"

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

namespace {
bool isInside(const Touch& touch, const DisplayObject* target) {
    // The life check must come before the walk, which reads the target's parent and would
    // otherwise follow a dangling pointer.
    if (!touch.targetAlive() || target == nullptr) {
        return false;
    }
    // Walks upwards from the touched object: for a button in a panel, the touch counts as inside
    // the button, the panel and the panel's ancestors.
    for (const DisplayObject* node = touch.target; node != nullptr; node = node->parent()) {
        if (node == target) {
            return true;
        }
    }
    return false;
}
}  // namespace

Point Touch::getLocation(const DisplayObject* space) const {
    const Point global{globalX, globalY};
    return space != nullptr ? space->globalToLocal(global) : global;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    const Point global{previousGlobalX, previousGlobalY};
    return space != nullptr ? space->globalToLocal(global) : global;
}

TouchEvent::TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), _touches(std::move(touches)) {}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (const Touch& touch : _touches) {
        if ((!phase || touch.phase == *phase) && isInside(touch, target)) {
            return &touch;
        }
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> found;
    for (const Touch& touch : _touches) {
        if ((!phase || touch.phase == *phase) && isInside(touch, target)) {
            found.push_back(&touch);
        }
    }
    return found;
}

}  // namespace engine
