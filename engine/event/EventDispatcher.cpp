#include "engine/event/EventDispatcher.h"

#include "engine/core/Names.h"
#include "engine/event/DeferredDestruction.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
EventDispatcher::ListenerId nextListenerId() {
    static EventDispatcher::ListenerId counter = 0;
    return ++counter;
}
}  // namespace

Event::Event(std::string_view type, bool bubbles, std::any data)
    : _type(type), _bubbles(bubbles), _data(std::move(data)) {}

EventDispatcher::ListenerId EventDispatcher::addEventListener(std::string_view type, Listener listener) {
    if (!listener) {
        return 0;
    }
    const ListenerId id = nextListenerId();
    _entries.push_back(std::make_shared<Entry>(Entry{id, std::string(type), std::move(listener)}));
    listenersChanged(type, 1);
    return id;
}

ScopedListener EventDispatcher::listen(std::string_view type, Listener listener) {
    return ScopedListener(*this, addEventListener(type, std::move(listener)));
}

ScopedListener::ScopedListener(EventDispatcher& dispatcher, std::uint64_t id)
    : _dispatcher(&dispatcher), _dispatcherLife(dispatcher.lifeWatch()), _id(id) {}

ScopedListener::ScopedListener(ScopedListener&& other) noexcept
    : _dispatcher(std::exchange(other._dispatcher, nullptr)), _dispatcherLife(std::move(other._dispatcherLife)),
      _id(std::exchange(other._id, 0)) {}

ScopedListener& ScopedListener::operator=(ScopedListener&& other) noexcept {
    if (this != &other) {
        reset();
        _dispatcher = std::exchange(other._dispatcher, nullptr);
        _dispatcherLife = std::move(other._dispatcherLife);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void ScopedListener::reset() {
    if (active()) _dispatcher->removeEventListener(_id);
    _dispatcher = nullptr;
    _dispatcherLife.reset();
    _id = 0;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    const auto it = std::find_if(_entries.begin(), _entries.end(), [id](const auto& e) { return e->id == id; });
    if (it == _entries.end()) {
        return false;
    }
    (*it)->removed = true;
    const std::shared_ptr<Entry> removed = *it;
    _entries.erase(it);
    listenersChanged(removed->type, -1);
    return true;
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    std::vector<std::shared_ptr<Entry>> removed;
    std::erase_if(_entries, [type, &removed](const std::shared_ptr<Entry>& e) {
        if (type.empty() || e->type == type) {
            e->removed = true;
            removed.push_back(e);
            return true;
        }
        return false;
    });
    for (const auto& entry : removed) listenersChanged(entry->type, -1);
}

int EventDispatcher::listenerCount(std::string_view type) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [type](const auto& e) { return sameName(e->type, type); }));
}

bool EventDispatcher::hasListenerOf(std::string_view type) const {
    return std::any_of(_entries.begin(), _entries.end(), [type](const auto& e) { return sameName(e->type, type); });
}

bool EventDispatcher::invokeListeners(Event& event) {
    if (!hasEventListener(event.type())) {
        return true;
    }
    const auto life = lifeWatch();
    // A copy, so listeners may change the list; removed entries are flagged and skipped.
    const std::vector<std::shared_ptr<Entry>> snapshot = _entries;
    event._currentTarget = this;
    for (const auto& entry : snapshot) {
        if (entry->removed || !sameName(entry->type, event.type())) {
            continue;
        }
        {
            const CallbackScope scope;
            entry->listener(event);
        }
        if (life.expired()) {
            return false;
        }
        if (event.stopsImmediatePropagation()) {
            break;
        }
    }
    return true;
}

void EventDispatcher::dispatchEvent(Event& event) {
    event._target = this;
    event._stopsPropagation = false;
    event._stopsImmediatePropagation = false;
    if (!event.bubbles()) {
        if (!invokeListeners(event)) event._target = nullptr;
        return;
    }
    // The chain is fixed before the first listener runs; members destroyed meanwhile are skipped.
    std::vector<std::pair<EventDispatcher*, std::weak_ptr<const void>>> chain;
    for (EventDispatcher* d = this; d != nullptr; d = d->bubbleParent()) {
        chain.emplace_back(d, d->lifeWatch());
    }
    const std::weak_ptr<const void> targetLife = chain.front().second;
    for (auto& [dispatcher, life] : chain) {
        if (life.expired()) {
            continue;
        }
        dispatcher->invokeListeners(event);
        if (targetLife.expired()) event._target = nullptr;
        if (event.stopsPropagation()) {
            break;
        }
    }
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace engine
