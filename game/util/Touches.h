#pragma once

#include <functional>

#include "engine/display/DisplayObject.h"
#include "engine/event/TouchEvent.h"

namespace petalia {

/// Calls `then` when a touch that began on `target` ends (a lift anywhere counts, as on a
/// button); answers the listener so that the caller can remove it again.
inline engine::EventDispatcher::ListenerId onTouchEnded(engine::DisplayObject* target, std::function<void()> then) {
    return target->addEventListener(engine::TouchEvent::TOUCH, [target, then = std::move(then)](engine::Event& event) {
        if (static_cast<engine::TouchEvent&>(event).getTouch(target, engine::TouchPhase::ENDED) != nullptr) then();
    });
}

/// The same, held by the returned token: the listener goes with it.
[[nodiscard]] inline engine::ScopedListener listenTouchEnded(engine::DisplayObject* target, std::function<void()> then) {
    return target->listen(engine::TouchEvent::TOUCH, [target, then = std::move(then)](engine::Event& event) {
        if (static_cast<engine::TouchEvent&>(event).getTouch(target, engine::TouchPhase::ENDED) != nullptr) then();
    });
}

/// Calls `then` when a touch begins on `target`.
inline engine::EventDispatcher::ListenerId onTouchBegan(engine::DisplayObject* target, std::function<void()> then) {
    return target->addEventListener(engine::TouchEvent::TOUCH, [target, then = std::move(then)](engine::Event& event) {
        if (static_cast<engine::TouchEvent&>(event).getTouch(target, engine::TouchPhase::BEGAN) != nullptr) then();
    });
}

/// The same, held by the returned token: the listener goes with it.
[[nodiscard]] inline engine::ScopedListener listenTouchBegan(engine::DisplayObject* target, std::function<void()> then) {
    return target->listen(engine::TouchEvent::TOUCH, [target, then = std::move(then)](engine::Event& event) {
        if (static_cast<engine::TouchEvent&>(event).getTouch(target, engine::TouchPhase::BEGAN) != nullptr) then();
    });
}

}  // namespace petalia
