#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// The desktop's notifications: a title and a text shown by the system outside the window.
class Notifier {
public:
    virtual ~Notifier() = default;
    /// Shows a notification; `onOpened` runs on the game thread (inside poll) when the person
    /// opens it. False when the system could not show it.
    virtual bool notify(std::string_view title, std::string_view text, std::function<void()> onOpened) = 0;
    /// Delivers what happened to the notifications since the last call.
    virtual void poll() = 0;
};

}  // namespace engine
