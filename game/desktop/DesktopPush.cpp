#include "game/desktop/DesktopPush.h"

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Notifier.h"
#include "engine/platform/Storage.h"
#include "game/app/Runtime.h"
#include "game/net/ServerAnswer.h"
#include "game/net/ServerSettings.h"
#include "protocol/Wire.h"

namespace petalia {

namespace {
using Json = nlohmann::json;
namespace push = protocol::push;
constexpr double kRequestSeconds = 30.0;
constexpr std::size_t kMostIdBytes = 64;

bool plainId(const std::string& id) {
    return !id.empty() && id.size() <= kMostIdBytes && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}
}  // namespace

DesktopPush::DesktopPush(engine::Notifier* notifier, std::function<void()> bringToFront)
    : _notifier(notifier), _bringToFront(std::move(bringToFront)) {}

DesktopPush::~DesktopPush() { stopPolling(); }

std::string DesktopPush::registerSender(std::string_view /*senderId*/) {
    const engine::RecordRead kept = runtime().storage.readRecord(ID_FILE);
    if (kept.status == engine::RecordStatus::Ok && plainId(kept.text)) {
        _id = kept.text;
        startPolling(_pollSeconds);
        return "registrationID:" + _id;
    }
    requestId();
    return "pending";
}

void DesktopPush::requestId() {
    if (_asking) return;
    _asking = true;
    runtime().http.postForm(runAddresses().data + protocol::path::kPushRegister, {}, kRequestSeconds,
                            engine::whileAlive(_life.watch(), [this](const engine::HttpResponse& response) {
                                _asking = false;
                                const Json answer = response.ok() ? Json::parse(response.body, nullptr, false) : Json();
                                const std::string id = textMember(answer, push::kGivenId).value_or("");
                                if (!plainId(id)) {
                                    engine::debugLog("push: the server gave no registration id");
                                    return;
                                }
                                _id = id;
                                if (!runtime().storage.writeRecord(ID_FILE, _id)) engine::debugLog("파일저장오류!!");
                                startPolling(intMember(answer, push::kPollSeconds).value_or(DEFAULT_POLL_SECONDS));
                                if (_listener.registered) _listener.registered(_id);
                            }));
}

void DesktopPush::unregister() {
    stopPolling();
    // The service confirms later, as a phone's does.
    runtime().juggler().delayedCall(
        [this] {
            if (_listener.unregistered) _listener.unregistered(_id);
        },
        0, _life.watch());
}

void DesktopPush::startPolling(int seconds) {
    _pollSeconds = std::clamp(seconds, 1, 3600);
    stopPolling();
    _polling = runtime().juggler().repeatCall([this] { poll(); }, _pollSeconds, 0, _life.watch());
}

void DesktopPush::stopPolling() {
    if (_polling != 0 && hasRuntime()) runtime().juggler().removeByID(_polling);
    _polling = 0;
}

void DesktopPush::poll() {
    const std::string url = runAddresses().data + protocol::path::kPushPoll + "?" + push::kRegistrationId + "=" +
                            engine::percentEncode(_id) + "&" + push::kAfter + "=" + std::to_string(_lastSeq);
    runtime().http.get(url, kRequestSeconds, engine::whileAlive(_life.watch(), [this](const engine::HttpResponse& response) {
        if (_polling == 0) return;  // switched off meanwhile
        if (response.error == engine::HttpError::None && response.status == 404) {
            // The server forgot this id: register again.
            stopPolling();
            (void)runtime().storage.writeRecord(ID_FILE, "");
            requestId();
            return;
        }
        const Json answer = response.ok() ? Json::parse(response.body, nullptr, false) : Json();
        if (!answer.is_object() || !answer.contains(push::kNotices) || !answer[push::kNotices].is_array()) return;
        for (const Json& notice : answer[push::kNotices]) {
            const auto number = int64Member(notice, push::kNoticeNumber);
            if (!number) continue;
            _lastSeq = std::max(_lastSeq, *number);
            const std::string title = textMember(notice, push::kNoticeTitle).value_or("");
            const std::string text = textMember(notice, push::kNoticeText).value_or("");
            ++_shown;
            if (_notifier != nullptr) _notifier->notify(title, text, _bringToFront);
            if (_listener.message) _listener.message(Json{{"title", title}, {"text", text}}.dump());
        }
    }));
}

}  // namespace petalia
