#include "engine/anim/Tween.h"

#include "engine/display/DisplayObject.h"
#include "engine/event/DeferredDestruction.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// Frame times are sums of 1/30 s; this keeps "exactly at the end" from missing by rounding.
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

Tween::Tween(DisplayObject* target, double totalTime, EaseFunction ease)
    : _target(target), _totalTime(std::isfinite(totalTime) ? std::max(0.0, totalTime) : 0.0),
      _ease(ease != nullptr ? ease : Ease::defaultEase()) {
    if (_target != nullptr) {
        _targetLife = _target->lifeWatch();
    }
}

bool Tween::targetAlive() const {
    return _target == nullptr || !_targetLife.expired();
}

bool Tween::runCallback(const Callback& callback) {
    if (!callback) return true;
    const auto life = animatableLife();
    {
        // A copy: the callback may destroy this tween (through its juggler's owner).
        const Callback call = callback;
        const CallbackScope scope;
        call();
    }
    return !life.expired();
}

Tween& Tween::animate(std::string_view property, float endValue) {
    if (_target == nullptr || !_target->property(property)) {
        debugLog("Tween: unknown property '" + std::string(property) + "' ignored");
        return *this;
    }
    DisplayObject* target = _target;
    // The common properties go straight to their accessors; the rest through the name.
    using Getter = float (DisplayObject::*)() const;
    using Setter = void (DisplayObject::*)(float);
    static constexpr std::pair<std::string_view, std::pair<Getter, Setter>> direct[] = {
        {"x", {&DisplayObject::x, &DisplayObject::setX}},
        {"y", {&DisplayObject::y, &DisplayObject::setY}},
        {"scaleX", {&DisplayObject::scaleX, &DisplayObject::setScaleX}},
        {"scaleY", {&DisplayObject::scaleY, &DisplayObject::setScaleY}},
        {"rotation", {&DisplayObject::rotation, &DisplayObject::setRotation}},
        {"alpha", {&DisplayObject::alpha, &DisplayObject::setAlpha}},
        {"pivotX", {&DisplayObject::pivotX, &DisplayObject::setPivotX}},
        {"pivotY", {&DisplayObject::pivotY, &DisplayObject::setPivotY}},
    };
    for (const auto& [name, accessors] : direct) {
        if (name == property) {
            const Getter get = accessors.first;
            const Setter set = accessors.second;
            return animate([target, get] { return (target->*get)(); }, [target, set](float v) { (target->*set)(v); },
                           endValue);
        }
    }
    std::string name(property);
    return animate([target, name] { return target->property(name).value_or(0.0f); },
                   [target, name](float v) { target->setProperty(name, v); }, endValue);
}

Tween& Tween::animate(std::function<float()> getter, std::function<void(float)> setter, float endValue) {
    if (getter && setter) {
        _properties.push_back({std::move(getter), std::move(setter), 0.0f, endValue});
    }
    return *this;
}

Tween& Tween::moveTo(float x, float y) {
    return animate("x", x).animate("y", y);
}

Tween& Tween::scaleTo(float scale) {
    return animate("scaleX", scale).animate("scaleY", scale);
}

Tween& Tween::fadeTo(float alpha) {
    return animate("alpha", alpha);
}

Tween& Tween::tintTo(Color color) {
    if (_target == nullptr) {
        return *this;
    }
    DisplayObject* target = _target;
    const ColorTransform goal = ColorTransform::tintTo(color);
    // One animated value per channel component of the target's colour transform.
    const auto channel = [this, target](float ColorTransform::*member, float end) {
        animate([target, member] { return target->colorTransform().*member; },
                [target, member](float v) {
                    ColorTransform ct = target->colorTransform();
                    ct.*member = v;
                    target->setColorTransform(ct);
                },
                end);
    };
    channel(&ColorTransform::redMultiplier, goal.redMultiplier);
    channel(&ColorTransform::greenMultiplier, goal.greenMultiplier);
    channel(&ColorTransform::blueMultiplier, goal.blueMultiplier);
    channel(&ColorTransform::redOffset, goal.redOffset);
    channel(&ColorTransform::greenOffset, goal.greenOffset);
    channel(&ColorTransform::blueOffset, goal.blueOffset);
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    if (std::isfinite(seconds)) {
        // The delay runs as negative time before the first pass.
        _currentTime = _currentTime + _delay - std::max(0.0, seconds);
        _delay = std::max(0.0, seconds);
    }
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    _repeatCount = std::max(0, count);
    return *this;
}

Tween& Tween::setRepeatDelay(double seconds) {
    _repeatDelay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    _reverse = reverse;
    return *this;
}

Tween& Tween::setEase(EaseFunction ease) {
    _ease = ease != nullptr ? ease : Ease::defaultEase();
    return *this;
}

Tween& Tween::onStart(Callback callback) {
    _onStart = std::move(callback);
    return *this;
}

Tween& Tween::onUpdate(Callback callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(Callback callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::onRepeat(Callback callback) {
    _onRepeat = std::move(callback);
    return *this;
}

bool Tween::isComplete() const {
    return _repeatCount == 1 && _currentCycle >= 0 && _currentTime >= _totalTime - TIME_EPSILON;
}

void Tween::start() {
    for (Property& p : _properties) {
        p.startValue = p.getter();
    }
}

void Tween::apply(double ratio) {
    const bool reversed = _reverse && _currentCycle % 2 == 1;
    _progress = _ease(reversed ? 1.0 - ratio : ratio);
    for (Property& p : _properties) {
        const double value = p.startValue + (static_cast<double>(p.endValue) - p.startValue) * _progress;
        p.setter(static_cast<float>(value));
    }
}

void Tween::advanceTime(double seconds) {
    if (!(seconds > 0.0) || isComplete()) {
        return;
    }
    if (!targetAlive()) {
        // The target is gone: finish quietly, touching nothing.
        _repeatCount = 1;
        _currentCycle = std::max(_currentCycle, 0);
        _currentTime = _totalTime;
        return;
    }
    const double previousTime = _currentTime;
    const double restTime = _totalTime - _currentTime;
    const double carryOver = seconds > restTime ? seconds - restTime : 0.0;
    _currentTime = std::min(_totalTime, _currentTime + seconds);
    if (_currentTime < -TIME_EPSILON) {
        return;  // still in the delay
    }
    if (_currentCycle < 0 && previousTime <= 0.0) {
        _currentCycle = 0;
        start();
        if (!runCallback(_onStart) || !targetAlive()) return;
    }
    const bool ended = _currentTime >= _totalTime - TIME_EPSILON;
    const double ratio = (_totalTime <= 0.0 || ended) ? 1.0 : _currentTime / _totalTime;
    apply(ratio);
    if (!runCallback(_onUpdate) || !ended) {
        return;
    }
    if (_repeatCount == 0 || _repeatCount > 1) {
        _currentTime = -_repeatDelay;
        ++_currentCycle;
        if (_repeatCount > 1) --_repeatCount;
        if (!runCallback(_onRepeat)) return;
        // Carry the overshoot into the next pass, but never loop on a zero-length tween.
        if (carryOver > TIME_EPSILON && _totalTime > 0.0) {
            advanceTime(carryOver);
        }
        return;
    }
    _currentTime = _totalTime;
    runCallback(_onComplete);
}

}  // namespace engine
