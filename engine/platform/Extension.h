#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class ExtensionRegistry;

/// A simple value passed to or returned by a native call. std::monostate stands for "nothing".
using ExtensionValue = std::variant<std::monostate, bool, int, double, std::string>;

/// The value as text: a string as it is, numbers and flags written out, nothing as "".
[[nodiscard]] std::string extensionText(const ExtensionValue& value);
/// True only for the flag true or the text "true".
[[nodiscard]] bool extensionFlag(const ExtensionValue& value);

/// An asynchronous status report from the native side.
struct ExtensionStatus {
    std::string code;
    std::string level;
};

/// A native extension opened by id: synchronous named calls, and status events that may be
/// posted from any thread and are delivered on the game thread by ExtensionRegistry::poll().
class ExtensionContext {
public:
    using StatusListener = std::function<void(const ExtensionStatus&)>;

    virtual ~ExtensionContext();
    ExtensionContext(const ExtensionContext&) = delete;
    ExtensionContext& operator=(const ExtensionContext&) = delete;

    /// Opens the extension `id` through the global registry; null when no factory has that id.
    [[nodiscard]] static std::unique_ptr<ExtensionContext> create(std::string_view id);

    /// Calls the native function `name`; an unknown function answers nothing.
    virtual ExtensionValue call(std::string_view name, const std::vector<ExtensionValue>& arguments) = 0;

    [[nodiscard]] const std::string& id() const { return _id; }
    /// The one listener of status events; replaced by each call.
    void setStatusListener(StatusListener listener) { _listener = std::move(listener); }

    /// Queues a status event for delivery at the next ExtensionRegistry::poll(). Thread-safe.
    void postStatus(std::string code, std::string level);

protected:
    explicit ExtensionContext(std::string id);

private:
    friend class ExtensionRegistry;
    void deliverStatus();

    std::string _id;
    StatusListener _listener;
    std::mutex _queueMutex;
    std::vector<ExtensionStatus> _queue;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
    ExtensionRegistry* _registry = nullptr;  // the registry that made this context, while both live
};

/// Maps extension ids to factories and delivers the status events of every context it made.
/// The desktop stand-ins of device-only extensions register here at start-up.
class ExtensionRegistry {
public:
    using Factory = std::function<std::unique_ptr<ExtensionContext>(const std::string& id)>;

    /// The process-wide registry used by ExtensionContext::create.
    static ExtensionRegistry& global();

    ExtensionRegistry() = default;
    ~ExtensionRegistry();
    ExtensionRegistry(const ExtensionRegistry&) = delete;
    ExtensionRegistry& operator=(const ExtensionRegistry&) = delete;

    /// Registers (or replaces) the factory of `id`.
    void registerFactory(std::string id, Factory factory);
    void unregisterFactory(std::string_view id);
    [[nodiscard]] bool has(std::string_view id) const;

    /// A new context for `id`, or null when `id` is unknown or its factory made none.
    [[nodiscard]] std::unique_ptr<ExtensionContext> create(std::string_view id);

    /// Delivers pending status events of every live context, on the calling (game) thread.
    /// Listeners may destroy contexts or create new ones.
    void poll();

private:
    friend class ExtensionContext;
    void forget(ExtensionContext* context);

    std::map<std::string, Factory, std::less<>> _factories;
    std::vector<ExtensionContext*> _contexts;
};

}  // namespace engine
