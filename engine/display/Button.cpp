#include "engine/display/Button.h"

#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"

namespace engine {

Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState)
    : _upState(std::move(upState)), _downState(std::move(downState)) {
    _contents = addChild(std::make_unique<Sprite>());
    _body = _contents->addChild(std::make_unique<Image>(_upState));
    if (!text.empty()) {
        setText(text);
    }
    addEventListener(TouchEvent::TOUCH, [this](Event& event) { onTouch(static_cast<TouchEvent&>(event)); });
}

Button::~Button() = default;

void Button::setUpState(std::shared_ptr<Texture> texture) {
    _upState = std::move(texture);
    if (!_isDown || !_downState) {
        _body->setTexture(_upState);
        _body->readjustSize();
    }
}

void Button::setDownState(std::shared_ptr<Texture> texture) {
    _downState = std::move(texture);
    setDown(_isDown);
}

void Button::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        setDown(false);
    }
}

const std::string& Button::text() const {
    static const std::string empty;
    return _label != nullptr ? _label->text() : empty;
}

void Button::setText(const std::string& text) {
    textField().setText(text);
}

TextField& Button::textField() {
    if (_label == nullptr) {
        const float w = _upState ? _upState->width() : 0.0f;
        const float h = _upState ? _upState->height() : 0.0f;
        _label = _contents->addChild(std::make_unique<TextField>(w, h));
        _label->setTouchable(false);
    }
    return *_label;
}

void Button::setScaleWhenDown(float scale) {
    _scaleWhenDown = scale;
    setDown(_isDown);
}

void Button::setDown(bool down) {
    _isDown = down;
    const bool showDownPicture = down && _downState != nullptr;
    _body->setTexture(showDownPicture ? _downState : _upState);
    _body->readjustSize();
    const float scale = (down && !_downState) ? _scaleWhenDown : 1.0f;
    // Scaled about the centre of the up picture, which its atlas pivot may have moved off the
    // button's origin.
    const float w = _upState ? _upState->width() : 0.0f;
    const float h = _upState ? _upState->height() : 0.0f;
    const Point pivot = _upState && _upState->pivot() ? *_upState->pivot() : Point{0.0f, 0.0f};
    _contents->setScale(scale);
    _contents->setPosition((1.0f - scale) * (w / 2.0f - pivot.x), (1.0f - scale) * (h / 2.0f - pivot.y));
}

void Button::onTouch(TouchEvent& event) {
    if (!_enabled) {
        return;
    }
    const Touch* touch = event.getTouch(this);
    if (touch == nullptr) {
        return;
    }
    const Point global{touch->globalX, touch->globalY};
    switch (touch->phase) {
        case TouchPhase::BEGAN:
            // The margin is measured from the released picture, before it shrinks.
            _triggerBounds = getBounds(nullptr).grownBy(MAX_DRAG_DISTANCE);
            setDown(true);
            break;
        case TouchPhase::MOVED: {
            const bool inside = _triggerBounds.contains(global);
            if (inside != _isDown) {
                setDown(inside);
            }
            break;
        }
        case TouchPhase::ENDED:
            if (_isDown) {
                setDown(false);
                if (!touch->cancelled) dispatchEventWith(Event::TRIGGERED, true);
            }
            break;
        case TouchPhase::HOVER:
            break;
    }
}

}  // namespace engine
