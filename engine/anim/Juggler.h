#pragma once

#include "engine/anim/Animatable.h"
#include "engine/anim/Ease.h"
#include "engine/core/Color.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class DisplayObject;
class Tween;

/// Options of `Juggler::tween`, set field by field or chained:
/// `juggler.tween(logo, 0.8, {{"alpha", 0}}, TweenOptions().withEase(&Ease::backOut).withOnComplete(done))`.
struct TweenOptions {
    EaseFunction ease = Ease::defaultEase();
    double delay = 0.0;
    int repeatCount = 1;
    bool reverse = false;
    std::optional<Color> tint;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    TweenOptions& withEase(EaseFunction value) { ease = value; return *this; }
    TweenOptions& withDelay(double seconds) { delay = seconds; return *this; }
    TweenOptions& withRepeatCount(int count) { repeatCount = count; return *this; }
    TweenOptions& withReverse(bool value) { reverse = value; return *this; }
    TweenOptions& withTint(Color color) { tint = color; return *this; }
    TweenOptions& withOnStart(std::function<void()> f) { onStart = std::move(f); return *this; }
    TweenOptions& withOnUpdate(std::function<void()> f) { onUpdate = std::move(f); return *this; }
    TweenOptions& withOnComplete(std::function<void()> f) { onComplete = std::move(f); return *this; }
};

/// Advances animatables: tweens and delayed calls it owns, and objects others own (clips,
/// clocks) that it only points at. Objects may be added or removed while it advances:
/// added ones start on the next advance, removed ones are not advanced again. What it
/// advances may also destroy the juggler itself (a screen's juggler closing the screen).
class Juggler : public Animatable {
public:
    /// Identifies an entry for `removeByID`; never 0.
    using ObjectId = std::uint64_t;
    using Property = std::pair<std::string_view, float>;

    Juggler() = default;
    ~Juggler() override;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    /// Advances `object` each frame without owning it; destroyed objects are dropped. Adding
    /// one twice keeps one entry. Returns its id (0 for null).
    ObjectId add(Animatable* object);
    /// Takes ownership; the object is destroyed when removed or, for tweens and delayed
    /// calls, once complete.
    ObjectId add(std::unique_ptr<Animatable> object);
    [[nodiscard]] bool contains(const Animatable* object) const;
    void remove(const Animatable* object);
    /// Removes the entry with this id; false when there is none (e.g. already finished).
    bool removeByID(ObjectId id);
    /// Removes every tween whose target is `target`.
    void removeTweens(const DisplayObject* target);
    [[nodiscard]] bool containsTweens(const DisplayObject* target) const;
    /// Removes everything.
    void purge();

    /// Creates and adds a tween of named properties of `target`.
    ObjectId tween(DisplayObject* target, double seconds, std::initializer_list<Property> properties,
                   TweenOptions options = {});
    /// Calls `call` once after `delay` seconds.
    ObjectId delayedCall(std::function<void()> call, double delay);
    /// The same, tied to an owner (a screen's or popup's `lifeWatch()`, or any
    /// `LifeToken::watch()`): once the owner is gone the call is dropped without running.
    ObjectId delayedCall(std::function<void()> call, double delay, std::weak_ptr<const void> owner);
    /// Calls `call` every `interval` seconds, `repeatCount` times (0 = forever).
    ObjectId repeatCall(std::function<void()> call, double interval, int repeatCount = 0);
    /// The same, dropped (without another call) once `owner` is gone.
    ObjectId repeatCall(std::function<void()> call, double interval, int repeatCount, std::weak_ptr<const void> owner);

    void advanceTime(double seconds) override;
    /// Seconds advanced so far.
    [[nodiscard]] double elapsedTime() const { return _elapsedTime; }
    [[nodiscard]] std::size_t numObjects() const;

private:
    struct Entry {
        ObjectId id;
        Animatable* object;
        std::weak_ptr<const void> life;
        std::unique_ptr<Animatable> owned;
    };

    ObjectId addEntry(Animatable* object, std::unique_ptr<Animatable> owned);

    std::vector<Entry> _entries;
    ObjectId _nextId = 1;
    double _elapsedTime = 0.0;
    int _advancing = 0;
};

}  // namespace engine
