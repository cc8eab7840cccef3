#pragma once

#include "engine/anim/Animatable.h"
#include "engine/anim/Ease.h"
#include "engine/core/Color.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DisplayObject;

/// Moves properties from their values at the tween's start to end values over `totalTime`
/// seconds along an ease. Start values are read when the delay has passed. The tween
/// finishes on exactly the end values. A tween whose display-object target was destroyed
/// finishes quietly without calling back. Callbacks run inside a `CallbackScope` and may
/// destroy the target, the tween or the juggler running it.
class Tween : public Animatable {
public:
    using Callback = std::function<void()>;

    /// @param target the display object whose named properties move (may be null for a tween
    ///        that only drives getter/setter pairs).
    Tween(DisplayObject* target, double totalTime, EaseFunction ease = Ease::defaultEase());

    /// Animates a property of the target by name (see `DisplayObject::property`); unknown
    /// names are logged and ignored.
    Tween& animate(std::string_view property, float endValue);
    /// Animates any float through a getter and setter.
    Tween& animate(std::function<float()> getter, std::function<void(float)> setter, float endValue);
    Tween& moveTo(float x, float y);
    Tween& scaleTo(float scale);
    Tween& fadeTo(float alpha);
    /// Moves the target's colour transform towards the full tint of `color` (multipliers 0,
    /// offsets the colour's channels); alpha is untouched.
    Tween& tintTo(Color color);

    /// Seconds to wait before starting.
    Tween& setDelay(double seconds);
    /// How many times to run; 0 repeats forever. Default 1.
    Tween& setRepeatCount(int count);
    Tween& setRepeatDelay(double seconds);
    /// Every other repeat runs backwards.
    Tween& setReverse(bool reverse);
    Tween& setEase(EaseFunction ease);
    Tween& onStart(Callback callback);
    Tween& onUpdate(Callback callback);
    /// Called once when the last repeat ends.
    Tween& onComplete(Callback callback);
    Tween& onRepeat(Callback callback);

    void advanceTime(double seconds) override;

    [[nodiscard]] DisplayObject* target() const { return _target; }
    [[nodiscard]] bool isComplete() const;
    [[nodiscard]] bool isFinished() const override { return isComplete(); }
    [[nodiscard]] double totalTime() const { return _totalTime; }
    /// Seconds into the current pass; negative while the delay (or a repeat delay) runs.
    [[nodiscard]] double currentTime() const { return _currentTime; }
    /// Eased progress of the current pass (0 before start).
    [[nodiscard]] double progress() const { return _progress; }
    [[nodiscard]] double delay() const { return _delay; }
    [[nodiscard]] int repeatCount() const { return _repeatCount; }

private:
    struct Property {
        std::function<float()> getter;
        std::function<void(float)> setter;
        float startValue = 0.0f;
        float endValue = 0.0f;
    };

    void start();
    /// Runs one callback; false when it destroyed this tween.
    bool runCallback(const Callback& callback);
    void apply(double ratio);
    [[nodiscard]] bool targetAlive() const;

    DisplayObject* _target;
    std::weak_ptr<const void> _targetLife;
    double _totalTime;
    EaseFunction _ease;
    std::vector<Property> _properties;
    double _currentTime = 0.0;
    double _delay = 0.0;
    double _repeatDelay = 0.0;
    double _progress = 0.0;
    int _repeatCount = 1;
    int _currentCycle = -1;
    bool _reverse = false;
    Callback _onStart;
    Callback _onUpdate;
    Callback _onComplete;
    Callback _onRepeat;
};

}  // namespace engine
