#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Notifier.h"

namespace engine::sdl {

/// Notifications through libnotify (the desktop's notification service over D-Bus). Opening one
/// runs its callback at the next poll, which also runs libnotify's pending work.
class LibnotifyNotifier final : public Notifier {
public:
    explicit LibnotifyNotifier(std::string applicationName);
    ~LibnotifyNotifier() override;
    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

    bool notify(std::string_view title, std::string_view text, std::function<void()> onOpened) override;
    void poll() override;

    struct Shown;

private:
    bool _ready = false;
    bool _failureLogged = false;
    std::vector<std::unique_ptr<Shown>> _shown;
};

}  // namespace engine::sdl
