#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Juggler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/AdNetwork.h"

namespace engine {
class Notifier;
}

namespace petalia {

/// The desktop's push service: it registers with our data server for an id (kept in the
/// private storage, so later runs answer it at once), asks the server for new notices every
/// poll interval the server names (a minute unless the operator sets less) while registered,
/// and shows each as a desktop notification; opening one runs `bringToFront`.
class DesktopPush final : public engine::PushService {
public:
    static constexpr const char* ID_FILE = "com.kesto.Petalia.desktopPush";

    /// `notifier` may be null (no notifications are shown then); both must outlive the service.
    DesktopPush(engine::Notifier* notifier, std::function<void()> bringToFront);
    ~DesktopPush() override;

    std::string registerSender(std::string_view senderId) override;
    void unregister() override;
    std::string pendingPayload() override { return "false"; }
    void setListener(engine::PushListener listener) override { _listener = std::move(listener); }

    [[nodiscard]] const std::string& registrationId() const { return _id; }
    [[nodiscard]] int noticesShown() const { return _shown; }

private:
    void requestId();
    void startPolling(int seconds);
    void stopPolling();
    void poll();

    engine::Notifier* _notifier;
    std::function<void()> _bringToFront;
    engine::PushListener _listener;
    std::string _id;
    std::int64_t _lastSeq = 0;
    /// How often the server is asked, unless it says otherwise.
    static constexpr int DEFAULT_POLL_SECONDS = 60;
    int _pollSeconds = DEFAULT_POLL_SECONDS;
    int _shown = 0;
    engine::Juggler::ObjectId _polling = 0;
    bool _asking = false;
    engine::LifeToken _life;
};

}  // namespace petalia
