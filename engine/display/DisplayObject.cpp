#include "engine/display/DisplayObject.h"

#include "engine/core/Names.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/event/DeferredDestruction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

DisplayObject::~DisplayObject() = default;

void DisplayObject::alignPivotToCenter() {
    const Rectangle bounds = getBounds(this);
    _pivotX = bounds.x + bounds.width / 2.0f;
    _pivotY = bounds.y + bounds.height / 2.0f;
}

void DisplayObject::setRotationOutOfRange(float radians) {
    if (std::isfinite(radians)) _rotation = std::remainder(radians, 2.0f * kPi);
}

void DisplayObject::setAlpha(float alpha) {
    _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
}

float DisplayObject::width() const {
    return transformationMatrix().transformRect(getBounds(this)).width;
}

float DisplayObject::height() const {
    return transformationMatrix().transformRect(getBounds(this)).height;
}

void DisplayObject::setWidth(float width) {
    const float actual = this->width();
    if (actual != 0.0f) {
        _scaleX *= width / actual;
    }
}

void DisplayObject::setHeight(float height) {
    const float actual = this->height();
    if (actual != 0.0f) {
        _scaleY *= height / actual;
    }
}

DisplayObject* DisplayObject::root() {
    DisplayObject* node = this;
    while (node->_parent != nullptr) {
        node = node->_parent;
    }
    return node;
}

Stage* DisplayObject::stage() {
    return root()->ownStage();
}

void DisplayObject::removeFromParent() {
    if (_parent != nullptr) {
        destroyLater(_parent->removeChild(this));
    }
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    if (_rotation == 0.0f) {
        m = {_scaleX, 0.0f, 0.0f, _scaleY, 0.0f, 0.0f};
    } else {
        const float cosA = std::cos(_rotation);
        const float sinA = std::sin(_rotation);
        m = {_scaleX * cosA, _scaleX * sinA, -_scaleY * sinA, _scaleY * cosA, 0.0f, 0.0f};
    }
    m.tx = _x - _pivotX * m.a - _pivotY * m.c;
    m.ty = _y - _pivotX * m.b - _pivotY * m.d;
    return m;
}

Matrix DisplayObject::transformationMatrixTo(const DisplayObject* targetSpace) const {
    Matrix toTarget;
    const DisplayObject* node = this;
    while (node != nullptr && node != targetSpace) {
        toTarget.concat(node->transformationMatrix());
        node = node->_parent;
    }
    if (node == targetSpace) {
        return toTarget;  // the target is an ancestor, or the global space was asked for
    }
    // Not an ancestor: go through the global space and back down to the target.
    const std::optional<Matrix> globalToTarget = targetSpace->transformationMatrixTo(nullptr).inverted();
    return globalToTarget ? toTarget * *globalToTarget : toTarget;
}

DisplayObject* DisplayObject::hitTest(Point localPoint) {
    if (!_visible || !_touchable) {
        return nullptr;
    }
    return getBounds(this).contains(localPoint) ? this : nullptr;
}

Point DisplayObject::localToGlobal(Point local) const {
    return transformationMatrixTo(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    const std::optional<Matrix> inverse = transformationMatrixTo(nullptr).inverted();
    return inverse ? inverse->transformPoint(global) : Point{};
}

std::optional<float> DisplayObject::property(std::string_view name) const {
    if (name == "x") return _x;
    if (name == "y") return _y;
    if (name == "scaleX" || name == "scale") return _scaleX;
    if (name == "scaleY") return _scaleY;
    if (name == "rotation") return _rotation;
    if (name == "alpha") return _alpha;
    if (name == "pivotX") return _pivotX;
    if (name == "pivotY") return _pivotY;
    if (name == "width") return width();
    if (name == "height") return height();
    return std::nullopt;
}

bool DisplayObject::setProperty(std::string_view name, float value) {
    if (name == "x") setX(value);
    else if (name == "y") setY(value);
    else if (name == "scaleX") setScaleX(value);
    else if (name == "scaleY") setScaleY(value);
    else if (name == "scale") setScale(value);
    else if (name == "rotation") setRotation(value);
    else if (name == "alpha") setAlpha(value);
    else if (name == "pivotX") setPivotX(value);
    else if (name == "pivotY") setPivotY(value);
    else if (name == "width") setWidth(value);
    else if (name == "height") setHeight(value);
    else return false;
    return true;
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return _parent;
}

int DisplayObject::subtreeListenerCount(std::string_view type) const {
    for (const ListenerCount& c : _subtreeListeners) {
        if (sameName(c.type, type)) return c.count;
    }
    return 0;
}

void DisplayObject::listenersChanged(std::string_view type, int delta) {
    for (DisplayObject* node = this; node != nullptr; node = node->_parent) node->countSubtreeListeners(type, delta);
}

void DisplayObject::addSubtreeListeners(const DisplayObject& subtree, int sign) {
    for (const ListenerCount& c : subtree._subtreeListeners) {
        for (DisplayObject* node = this; node != nullptr; node = node->_parent) node->countSubtreeListeners(c.type, sign * c.count);
    }
}

void DisplayObject::countSubtreeListeners(std::string_view type, int delta) {
    const auto found = std::find_if(_subtreeListeners.begin(), _subtreeListeners.end(),
                                    [type](const ListenerCount& c) { return c.type == type; });
    if (found == _subtreeListeners.end()) {
        if (delta > 0) _subtreeListeners.push_back({std::string(type), delta});
        return;
    }
    found->count += delta;
    if (found->count <= 0) _subtreeListeners.erase(found);
}

}  // namespace engine
