#pragma once

#include "engine/event/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A weak handle that tells whether an object still exists. Objects that others may point at
/// across frames (display objects, animatables) hand these out so that touch routing, tweens
/// and the juggler can skip what was destroyed instead of touching freed memory.
class LifeToken {
public:
    LifeToken() : _alive(std::make_shared<char>(0)) {}
    // Copies of an object get their own life; the token is never shared.
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    [[nodiscard]] std::weak_ptr<const void> watch() const { return _alive; }

private:
    std::shared_ptr<char> _alive;
};

/// Wraps `callback` so that it does nothing once `owner` is gone: for callbacks handed to
/// something that may outlive the object they belong to (an HTTP answer, a tween's end).
/// `owner` is what `EventDispatcher::lifeWatch()` or `LifeToken::watch()` answers.
template <class Callback>
[[nodiscard]] auto whileAlive(std::weak_ptr<const void> owner, Callback callback) {
    return [owner = std::move(owner), callback = std::move(callback)](auto&&... args) mutable {
        if (!owner.expired()) callback(std::forward<decltype(args)>(args)...);
    };
}

class EventDispatcher;

/// Holds one listener registration and removes it when it goes (or on `reset`). Made by
/// `EventDispatcher::listen`. Safe when the dispatcher was destroyed first. Movable, not copyable.
class ScopedListener {
public:
    ScopedListener() = default;
    ScopedListener(EventDispatcher& dispatcher, std::uint64_t id);
    ~ScopedListener() { reset(); }
    ScopedListener(ScopedListener&& other) noexcept;
    ScopedListener& operator=(ScopedListener&& other) noexcept;
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

    /// Removes the listener now (nothing when already removed or the dispatcher is gone).
    void reset();
    /// Whether this token still holds a registration on a living dispatcher.
    [[nodiscard]] bool active() const { return _id != 0 && !_dispatcherLife.expired(); }

private:
    EventDispatcher* _dispatcher = nullptr;
    std::weak_ptr<const void> _dispatcherLife;
    std::uint64_t _id = 0;
};

/// Listener registry and dispatcher. Listeners run in the order they were added. The
/// listener list is copied before a dispatch, so a listener may add or remove listeners
/// (itself included), or destroy any object, the one dispatching included: removed listeners
/// that have not run yet are skipped, destroyed objects are skipped, and once the target is
/// destroyed `Event::target()` answers null. Each listener runs inside a `CallbackScope`, so
/// objects handed to `destroyLater` (which `removeFromParent` does) go when it returns.
class EventDispatcher {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Adds a listener for `type`; returns an id (never 0) for `removeEventListener`.
    ListenerId addEventListener(std::string_view type, Listener listener);
    /// Adds a listener that stays as long as the returned token: for listeners on objects that
    /// outlive the listening one (the stage, the application), held as a member of the latter.
    [[nodiscard]] ScopedListener listen(std::string_view type, Listener listener);
    /// Removes one listener by id; unknown ids are ignored. Returns whether one was removed.
    bool removeEventListener(ListenerId id);
    /// Removes every listener of `type`, or every listener at all when `type` is empty.
    void removeEventListeners(std::string_view type = {});
    [[nodiscard]] bool hasEventListener(std::string_view type) const { return !_entries.empty() && hasListenerOf(type); }
    /// How many listeners of `type` this object has.
    [[nodiscard]] int listenerCount(std::string_view type) const;

    /// Sends `event` to this object (and up the parent chain when it bubbles).
    void dispatchEvent(Event& event);
    /// Shorthand: dispatches a plain `Event` of `type`.
    void dispatchEventWith(std::string_view type, bool bubbles = false, std::any data = {});

    /// Tells whether this object still exists (see `LifeToken`).
    [[nodiscard]] std::weak_ptr<const void> lifeWatch() const { return _life.watch(); }

protected:
    /// The next object of the bubbling chain (display objects answer their parent).
    [[nodiscard]] virtual EventDispatcher* bubbleParent() const { return nullptr; }
    /// Told after `delta` listeners of `type` were added (positive) or removed (negative).
    virtual void listenersChanged(std::string_view /*type*/, int /*delta*/) {}

private:
    struct Entry {
        ListenerId id;
        std::string type;
        Listener listener;
        bool removed = false;
    };

    [[nodiscard]] bool hasListenerOf(std::string_view type) const;
    /// Runs this object's listeners of the event's type; false when the object died meanwhile.
    bool invokeListeners(Event& event);

    std::vector<std::shared_ptr<Entry>> _entries;
    LifeToken _life;
};

}  // namespace engine
