#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/AdNetwork.h"
#include "game/util/SingleInstance.h"

namespace petalia {

/// Push registration: registers the device with the push service, reports the registration to
/// the data server, remembers in the push file whether push is on, and lets the settings popup
/// switch it off and on. One per process.
class GCMMgr : public SingleInstance<GCMMgr> {
public:
    static constexpr const char* PUSH_FILE = "com.kesto.Petalia.dataGCM";

    /// `senderId` is the push sender id (a setting).
    explicit GCMMgr(std::string senderId = "petalia-push");
    ~GCMMgr();

    /// Attaches to the push service; with a push file its state is read and nothing else is
    /// done, otherwise the device registers.
    void init(engine::PushService* service);
    void registerPush();
    void unregister();
    /// The settings popup's switch: unregisters when push is on, registers when it is off.
    void toggle();

    /// "1" when push is on, "0" when off, "" before init.
    [[nodiscard]] const std::string& getActive() const { return _active; }
    void setActive(std::string active) { _active = std::move(active); }
    [[nodiscard]] const std::string& deviceId() const { return _gcmDeviceID; }
    [[nodiscard]] const std::string& payload() const { return _payload; }
    /// How many notices the service delivered in this run.
    [[nodiscard]] int received() const { return _received; }

    /// The push file's text for a state and a registration id, and the two read back.
    [[nodiscard]] static std::string fileText(const std::string& active, const std::string& registrationId);
    struct FileState {
        std::string active;
        std::string registrationId;
    };
    [[nodiscard]] static FileState readFileText(const std::string& text);

private:
    void writeFile();
    void report(bool registered);
    void onRegistered(const std::string& id);
    void onUnregistered(const std::string& id);
    void onMessage(const std::string& payload);

    std::string GCM_SENDER_ID;
    engine::PushService* _gcmi = nullptr;
    std::string _gcmDeviceID;
    std::string _active;
    std::string _payload;
    int _received = 0;
    engine::LifeToken _life;
};

}  // namespace petalia
