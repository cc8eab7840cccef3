#pragma once

#include "engine/event/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

/// Listener registry and dispatcher. Listeners run in the order they were added. The
/// listener list is copied before a dispatch, so a listener may add or remove listeners
/// (itself included), or destroy other objects of the bubbling chain: removed listeners that
/// have not run yet are skipped, destroyed objects are skipped.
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
    /// Removes one listener by id; unknown ids are ignored. Returns whether one was removed.
    bool removeEventListener(ListenerId id);
    /// Removes every listener of `type`, or every listener at all when `type` is empty.
    void removeEventListeners(std::string_view type = {});
    [[nodiscard]] bool hasEventListener(std::string_view type) const;

    /// Sends `event` to this object (and up the parent chain when it bubbles).
    void dispatchEvent(Event& event);
    /// Shorthand: dispatches a plain `Event` of `type`.
    void dispatchEventWith(std::string_view type, bool bubbles = false, std::any data = {});

    /// Tells whether this object still exists (see `LifeToken`).
    [[nodiscard]] std::weak_ptr<const void> lifeWatch() const { return _life.watch(); }

protected:
    /// The next object of the bubbling chain (display objects answer their parent).
    [[nodiscard]] virtual EventDispatcher* bubbleParent() const { return nullptr; }

private:
    struct Entry {
        ListenerId id;
        std::string type;
        Listener listener;
        bool removed = false;
    };

    /// Runs this object's listeners of the event's type; false when the object died meanwhile.
    bool invokeListeners(Event& event);

    std::vector<std::shared_ptr<Entry>> _entries;
    LifeToken _life;
};

}  // namespace engine
