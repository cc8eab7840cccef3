/*
 * Turns extension values into text or flags, and connects extension contexts to their listeners.
 * The registry makes a context through the factory registered for its id and remembers it by plain
 * pointer, while the caller owns it. postStatus() only queues under a lock; listeners run later,
 * on the thread that calls poll(). Context and registry point at each other, so whichever is
 * destroyed first clears the link held by the other.
 */
#include "engine/platform/Extension.h"

#include <algorithm>
#include <sstream>

namespace engine {

std::string extensionText(const ExtensionValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(double number) const {
            std::ostringstream out;
            // Default stream formatting keeps six significant digits: 0.5 gives "0.5", but
            // 1234567.0 gives "1.23457e+06".
            out << number;
            return out.str();
        }
        std::string operator()(const std::string& text) const { return text; }
    };
    return std::visit(Visitor{}, value);
}

bool extensionFlag(const ExtensionValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag;
    // The match is exact, so "TRUE" and "1" count as false, as do numbers and an empty value.
    if (const std::string* text = std::get_if<std::string>(&value)) return *text == "true";
    return false;
}

ExtensionContext::ExtensionContext(std::string id) : _id(std::move(id)) {}

ExtensionContext::~ExtensionContext() {
    // The pointer is null for a context that no registry made, or whose registry went first.
    if (_registry != nullptr) _registry->forget(this);
}

std::unique_ptr<ExtensionContext> ExtensionContext::create(std::string_view id) {
    return ExtensionRegistry::global().create(id);
}

void ExtensionContext::postStatus(std::string code, std::string level) {
    const std::lock_guard lock(_queueMutex);
    _queue.push_back({std::move(code), std::move(level)});
}

void ExtensionContext::deliverStatus() {
    std::vector<ExtensionStatus> events;
    {
        const std::lock_guard lock(_queueMutex);
        // Swapping keeps the lock short and lets listeners run without it, so a listener may call
        // postStatus() without a deadlock. What it posts waits for the next delivery.
        events.swap(_queue);
    }
    const std::weak_ptr<char> alive = _alive;
    for (const ExtensionStatus& event : events) {
        // Without a listener the status is dropped, not kept for later. The test is repeated for
        // each event because a listener may clear itself.
        if (!_listener) continue;
        // A copy: the listener may replace itself.
        const StatusListener listener = _listener;
        listener(event);
        // `events`, `listener` and `alive` are locals and outlive the context, but the next round
        // would read the member _listener.
        if (alive.expired()) return;  // the listener destroyed this context
    }
}

ExtensionRegistry& ExtensionRegistry::global() {
    static ExtensionRegistry registry;
    return registry;
}

ExtensionRegistry::~ExtensionRegistry() {
    // Contexts may outlive the registry; with the pointer cleared, their destructors do not call
    // forget() on a dead object.
    for (ExtensionContext* context : _contexts) context->_registry = nullptr;
}

void ExtensionRegistry::registerFactory(std::string id, Factory factory) {
    // A second registration under the same id replaces the first.
    _factories[std::move(id)] = std::move(factory);
}

void ExtensionRegistry::unregisterFactory(std::string_view id) {
    if (const auto it = _factories.find(id); it != _factories.end()) _factories.erase(it);
}

bool ExtensionRegistry::has(std::string_view id) const {
    return _factories.find(id) != _factories.end();
}

std::unique_ptr<ExtensionContext> ExtensionRegistry::create(std::string_view id) {
    const auto it = _factories.find(id);
    if (it == _factories.end() || !it->second) return nullptr;
    std::unique_ptr<ExtensionContext> context = it->second(std::string(id));
    if (!context) return nullptr;
    context->_registry = this;
    // Not an owning pointer: the context's destructor takes it out again through forget().
    _contexts.push_back(context.get());
    return context;
}

void ExtensionRegistry::forget(ExtensionContext* context) {
    std::erase(_contexts, context);
}

void ExtensionRegistry::poll() {
    // A copy: listeners may destroy or create contexts; a destroyed one leaves _contexts at once.
    const std::vector<ExtensionContext*> contexts = _contexts;
    for (ExtensionContext* context : contexts) {
        // The copied pointer may dangle by now, so it is only compared with the current list, and
        // followed only once found there.
        if (std::find(_contexts.begin(), _contexts.end(), context) == _contexts.end()) continue;
        context->deliverStatus();
    }
}

}  // namespace engine
