#include "game/manager/GCMMgr.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/net/ServerSettings.h"
#include "protocol/Wire.h"

namespace petalia {

namespace {
constexpr const char* kRegisteredPrefix = "registrationID:";
constexpr double kReportTimeoutSeconds = 30.0;
}  // namespace

GCMMgr::GCMMgr(std::string senderId) : GCM_SENDER_ID(std::move(senderId)) {}

GCMMgr::~GCMMgr() = default;

std::string GCMMgr::fileText(const std::string& active, const std::string& registrationId) {
    return active + "|" + registrationId;
}

GCMMgr::FileState GCMMgr::readFileText(const std::string& text) {
    const auto bar = text.find('|');
    FileState state;
    state.active = text.substr(0, bar) == "1" ? "1" : "0";
    state.registrationId = text.size() > 2 ? text.substr(2) : std::string();
    return state;
}

void GCMMgr::init(engine::PushService* service) {
    _gcmi = service;
    if (_gcmi != nullptr) {
        // The service may outlive this manager: its reports are dropped once the manager is gone.
        const auto owner = _life.watch();
        engine::PushListener listener;
        listener.registered = engine::whileAlive(owner, [this](const std::string& id) { onRegistered(id); });
        listener.unregistered = engine::whileAlive(owner, [this](const std::string& id) { onUnregistered(id); });
        listener.message = engine::whileAlive(owner, [this](const std::string& payload) { onMessage(payload); });
        _gcmi->setListener(std::move(listener));
    }
    const engine::RecordRead file = runtime().storage.readRecord(PUSH_FILE);
    if (file.status == engine::RecordStatus::Ok) {
        const FileState state = readFileText(file.text);
        _active = state.active;
        _gcmDeviceID = state.registrationId;
        return;
    }
    registerPush();
}

void GCMMgr::registerPush() {
    if (_gcmi == nullptr) return;
    const std::string answer = _gcmi->registerSender(GCM_SENDER_ID);
    if (answer.find(kRegisteredPrefix) == std::string::npos) {
        engine::debugLog("push: registration answered " + answer);
        return;
    }
    _gcmDeviceID = answer.substr(answer.find(':') + 1);
    _active = "1";
    writeFile();
    report(true);
    // A notice that opened the game needs no handling of its own: opening it was the point.
    const std::string pending = _gcmi->pendingPayload();
    if (pending != "false") _payload = pending;
}

void GCMMgr::unregister() {
    if (_gcmi != nullptr) _gcmi->unregister();
}

void GCMMgr::toggle() {
    if (_active == "1") {
        unregister();
    } else {
        registerPush();
    }
}

void GCMMgr::onRegistered(const std::string& id) {
    _gcmDeviceID = id;
    _active = "1";
    report(true);
}

void GCMMgr::onMessage(const std::string& payload) {
    _payload = payload;
    ++_received;
}

void GCMMgr::onUnregistered(const std::string& /*id*/) {
    if (_gcmDeviceID.empty()) return;
    report(false);
    _active = "0";
    writeFile();
}

void GCMMgr::writeFile() {
    if (!runtime().storage.writeRecord(PUSH_FILE, fileText(_active, _gcmDeviceID))) engine::debugLog("파일저장오류!!");
}

void GCMMgr::report(bool registered) {
    // The run's addresses: the push manager starts before the connection manager exists.
    const std::string& base = runAddresses().data;
    // The id comes from outside: encoded, so that it cannot add members to the address.
    namespace push = protocol::push;
    runtime().http.get(base + protocol::path::kPushReport + "?" + push::kApp + "=" + push::kAppName + "&" +
                           push::kRegistrationId + "=" + engine::percentEncode(_gcmDeviceID) + "&" +
                           protocol::kLanguageQuery + "=" + Main::LANG + "&" + push::kActive + "=" +
                           (registered ? push::kOn : push::kOff),
                       kReportTimeoutSeconds);
}

}  // namespace petalia
