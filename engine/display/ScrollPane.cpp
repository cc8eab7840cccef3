#include "engine/display/ScrollPane.h"

#include "engine/display/Quad.h"
#include "engine/event/TouchEvent.h"
#include "engine/event/WheelEvent.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollPane::ScrollPane(float viewWidth, float viewHeight, Axis axis)
    : _axis(axis), _viewLength(axis == Axis::Horizontal ? viewWidth : viewHeight) {
    // An invisible floor under the content, so that a drag can start between two children.
    auto floor = std::make_unique<Quad>(viewWidth, viewHeight, colors::BLACK);
    floor->setAlpha(0.0f);
    addChild(std::move(floor));
    _content = addChild(std::make_unique<Sprite>());
    setClipRect(Rectangle{0.0f, 0.0f, viewWidth, viewHeight});
    addEventListener(TouchEvent::TOUCH, [this](Event& event) { onTouch(event); });
    addEventListener(Event::ENTER_FRAME, [this](Event&) { step(); });
    addEventListener(WheelEvent::WHEEL, [this](Event& event) {
        // A wheel step forward shows what lies further on; an outer list stays put.
        scrollBy(-static_cast<WheelEvent&>(event).steps() * WheelEvent::POINTS_PER_STEP);
        event.stopPropagation();
    });
}

void ScrollPane::setContentLength(float length) {
    _contentLength = std::max(0.0f, length);
    _minOffset = std::min(0.0f, _viewLength - _contentLength);
    place(_offset);
}

void ScrollPane::scrollTo(float offset) {
    _speed = 0.0f;
    place(offset);
    _lastOffset = _offset;
}

void ScrollPane::scrollBy(float delta) { scrollTo(_offset + delta); }

void ScrollPane::place(float offset) {
    _offset = std::clamp(offset, _minOffset, 0.0f);
    if (_axis == Axis::Horizontal) {
        _content->setX(_offset);
    } else {
        _content->setY(_offset);
    }
}

void ScrollPane::onTouch(Event& event) {
    const auto& touchEvent = static_cast<TouchEvent&>(event);
    const Touch* touch = touchEvent.getTouch(this);
    if (touch == nullptr) return;
    switch (touch->phase) {
        case TouchPhase::BEGAN:
            _dragging = true;
            _dragDistance = 0.0f;
            _speed = 0.0f;
            _lastOffset = _offset;
            break;
        case TouchPhase::MOVED: {
            if (!_dragging) break;
            const Point now = touch->getLocation(parent());
            const Point before = touch->getPreviousLocation(parent());
            _dragDistance += std::abs(now.x - before.x) + std::abs(now.y - before.y);
            place(_offset + (_axis == Axis::Horizontal ? now.x - before.x : now.y - before.y));
            break;
        }
        case TouchPhase::ENDED: _dragging = false; break;
        case TouchPhase::HOVER: break;
    }
}

void ScrollPane::step() {
    if (_dragging) {
        _speed = _offset - _lastOffset;
    } else if (_speed != 0.0f) {
        place(_offset + _speed);
        // Against an end the glide is over.
        if (_offset == _minOffset || _offset == 0.0f) _speed = 0.0f;
    }
    _lastOffset = _offset;
    if (_speed != 0.0f) {
        _speed *= FRICTION;
        if (std::abs(_speed) < MIN_SPEED) _speed = 0.0f;
    }
}

}  // namespace engine
