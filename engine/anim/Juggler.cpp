#include "engine/anim/Juggler.h"

#include "engine/anim/DelayedCall.h"
#include "engine/anim/Tween.h"

#include <algorithm>

namespace engine {

Juggler::~Juggler() = default;

Juggler::ObjectId Juggler::addEntry(Animatable* object, std::unique_ptr<Animatable> owned) {
    const ObjectId id = _nextId++;
    _entries.push_back({id, object, object->animatableLife(), std::move(owned)});
    return id;
}

Juggler::ObjectId Juggler::add(Animatable* object) {
    if (object == nullptr || object == this) {
        return 0;
    }
    for (const Entry& e : _entries) {
        if (e.object == object) {
            return e.id;
        }
    }
    return addEntry(object, nullptr);
}

Juggler::ObjectId Juggler::add(std::unique_ptr<Animatable> object) {
    if (!object) {
        return 0;
    }
    Animatable* raw = object.get();
    return addEntry(raw, std::move(object));
}

bool Juggler::contains(const Animatable* object) const {
    return object != nullptr && std::any_of(_entries.begin(), _entries.end(), [object](const Entry& e) {
               return e.object == object && !e.life.expired();
           });
}

void Juggler::remove(const Animatable* object) {
    if (object == nullptr) {
        return;
    }
    bool found = false;
    for (Entry& e : _entries) {
        if (e.object == object) {
            e.object = nullptr;  // swept after the current advance (or right away when idle)
            found = true;
        }
    }
    // Clips are taken out of jugglers they are not in all the time: no sweep for nothing.
    if (found && _advancing == 0) {
        std::erase_if(_entries, [](const Entry& e) { return e.object == nullptr; });
    }
}

bool Juggler::removeByID(ObjectId id) {
    for (Entry& e : _entries) {
        if (e.id == id && e.object != nullptr) {
            remove(e.object);
            return true;
        }
    }
    return false;
}

void Juggler::removeTweens(const DisplayObject* target) {
    if (target == nullptr) {
        return;
    }
    for (Entry& e : _entries) {
        if (e.object != nullptr && !e.life.expired()) {
            if (auto* tween = dynamic_cast<Tween*>(e.object); tween && tween->target() == target) {
                e.object = nullptr;
            }
        }
    }
    if (_advancing == 0) {
        std::erase_if(_entries, [](const Entry& e) { return e.object == nullptr; });
    }
}

bool Juggler::containsTweens(const DisplayObject* target) const {
    return std::any_of(_entries.begin(), _entries.end(), [target](const Entry& e) {
        if (e.object == nullptr || e.life.expired()) {
            return false;
        }
        const auto* tween = dynamic_cast<const Tween*>(e.object);
        return tween != nullptr && tween->target() == target;
    });
}

void Juggler::purge() {
    for (Entry& e : _entries) {
        e.object = nullptr;
    }
    if (_advancing == 0) {
        _entries.clear();
    }
}

Juggler::ObjectId Juggler::tween(DisplayObject* target, double seconds, std::initializer_list<Property> properties,
                                 TweenOptions options) {
    auto tween = std::make_unique<Tween>(target, seconds, options.ease);
    for (const auto& [name, value] : properties) {
        tween->animate(name, value);
    }
    if (options.tint) {
        tween->tintTo(*options.tint);
    }
    tween->setDelay(options.delay)
        .setRepeatCount(options.repeatCount)
        .setReverse(options.reverse)
        .onStart(std::move(options.onStart))
        .onUpdate(std::move(options.onUpdate))
        .onComplete(std::move(options.onComplete));
    return add(std::move(tween));
}

Juggler::ObjectId Juggler::delayedCall(std::function<void()> call, double delay) {
    return add(std::make_unique<DelayedCall>(std::move(call), delay));
}

Juggler::ObjectId Juggler::delayedCall(std::function<void()> call, double delay, std::weak_ptr<const void> owner) {
    auto delayed = std::make_unique<DelayedCall>(std::move(call), delay);
    delayed->setOwner(std::move(owner));
    return add(std::move(delayed));
}

Juggler::ObjectId Juggler::repeatCall(std::function<void()> call, double interval, int repeatCount) {
    auto delayed = std::make_unique<DelayedCall>(std::move(call), interval);
    delayed->setRepeatCount(std::max(0, repeatCount));
    return add(std::move(delayed));
}

Juggler::ObjectId Juggler::repeatCall(std::function<void()> call, double interval, int repeatCount,
                                      std::weak_ptr<const void> owner) {
    auto delayed = std::make_unique<DelayedCall>(std::move(call), interval);
    delayed->setRepeatCount(std::max(0, repeatCount));
    delayed->setOwner(std::move(owner));
    return add(std::move(delayed));
}

void Juggler::advanceTime(double seconds) {
    if (!(seconds >= 0.0)) {
        return;
    }
    _elapsedTime += seconds;
    // What it advances may destroy this juggler (with the screen owning it).
    const auto life = animatableLife();
    ++_advancing;
    // Objects added while advancing start next time.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animatable* object = _entries[i].object;
        if (object == nullptr) {
            continue;
        }
        if (_entries[i].life.expired()) {
            _entries[i].object = nullptr;
            continue;
        }
        object->advanceTime(seconds);
        if (life.expired()) {
            return;
        }
        // The call may have added entries (moving the vector) or removed this one.
        if (_entries[i].object != nullptr && !_entries[i].life.expired() && object->isFinished()) {
            _entries[i].object = nullptr;
        }
    }
    --_advancing;
    if (_advancing == 0) {
        // Owned objects are destroyed only here, never while one of them is running.
        std::erase_if(_entries, [](const Entry& e) { return e.object == nullptr || e.life.expired(); });
    }
}

std::size_t Juggler::numObjects() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) {
        return e.object != nullptr && !e.life.expired();
    }));
}

}  // namespace engine
