#include "engine/backend/sdl/LibnotifyNotifier.h"

#include <libnotify/notify.h>

#include "engine/platform/Log.h"

namespace engine::sdl {

struct LibnotifyNotifier::Shown {
    NotifyNotification* notification = nullptr;
    std::function<void()> onOpened;
    bool opened = false;
};

namespace {
void opened(NotifyNotification*, char*, gpointer data) { static_cast<LibnotifyNotifier::Shown*>(data)->opened = true; }
}  // namespace

LibnotifyNotifier::LibnotifyNotifier(std::string applicationName) {
    _ready = notify_init(applicationName.c_str()) != FALSE;
    if (!_ready) debugLog("notifications: libnotify did not start");
}

LibnotifyNotifier::~LibnotifyNotifier() {
    for (auto& shown : _shown) g_object_unref(G_OBJECT(shown->notification));
    if (_ready) notify_uninit();
}

bool LibnotifyNotifier::notify(std::string_view title, std::string_view text, std::function<void()> onOpened) {
    if (!_ready) return false;
    const std::string summary(title);
    const std::string body(text);
    auto shown = std::make_unique<Shown>();
    shown->notification = notify_notification_new(summary.c_str(), body.c_str(), nullptr);
    shown->onOpened = std::move(onOpened);
    notify_notification_add_action(shown->notification, "default", "Open", NOTIFY_ACTION_CALLBACK(opened), shown.get(),
                                   nullptr);
    GError* error = nullptr;
    if (notify_notification_show(shown->notification, &error) == FALSE) {
        if (!_failureLogged) debugLog(std::string("notifications: not shown: ") + (error != nullptr ? error->message : "?"));
        _failureLogged = true;
        if (error != nullptr) g_error_free(error);
        g_object_unref(G_OBJECT(shown->notification));
        return false;
    }
    _shown.push_back(std::move(shown));
    // Only the latest few can still be opened; older ones are let go.
    constexpr std::size_t kKept = 16;
    if (_shown.size() > kKept) {
        g_object_unref(G_OBJECT(_shown.front()->notification));
        _shown.erase(_shown.begin());
    }
    return true;
}

void LibnotifyNotifier::poll() {
    while (g_main_context_iteration(nullptr, FALSE) != FALSE) {
    }
    for (auto& shown : _shown) {
        if (!shown->opened) continue;
        shown->opened = false;
        if (shown->onOpened) shown->onOpened();
    }
}

}  // namespace engine::sdl
