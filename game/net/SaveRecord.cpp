#include "game/net/SaveRecord.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/RecordFile.h"
#include "game/net/IdentityFiles.h"
#include "game/net/ServerAnswer.h"
#include "protocol/Wire.h"

namespace petalia {
namespace {

using Json = nlohmann::json;

bool isKeptSave(const Json& save) {
    if (!save.is_object() || save.size() != 2) return false;
    const auto info = save.find(protocol::envelope::kInfo);
    const auto value = save.find(protocol::envelope::kValue);
    if (info == save.end() || value == save.end() || !info->is_object() || !value->is_object()) return false;
    const auto flag = info->find(protocol::info::kFlag);
    const auto ucode = info->find(protocol::info::kCustno);
    return flag != info->end() && *flag == protocol::flag::kSave && ucode != info->end() && ucode->is_string() &&
           isCustomerNumber(ucode->get_ref<const std::string&>()) && !info->contains(protocol::info::kKey);
}

std::string recordText(const std::vector<Json>& saves) {
    return Json(saves).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::optional<std::vector<Json>> parseSaveRecord(std::string_view text) {
    const Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_array() || parsed.size() > kMostKeptSaves) return std::nullopt;
    std::vector<Json> saves;
    for (const Json& save : parsed) {
        if (!isKeptSave(save)) return std::nullopt;
        saves.push_back(save);
    }
    return saves;
}

Json keptForm(const Json& envelope) {
    const char* info = protocol::envelope::kInfo;
    const char* value = protocol::envelope::kValue;
    Json kept = {{info, envelope.value(info, Json::object())}, {value, envelope.value(value, Json::object())}};
    kept[info].erase(protocol::info::kKey);
    return kept;
}

std::string SaveRecord::read(const engine::FileStorage* storage) {
    _storage = storage;
    _saves.clear();
    if (_storage == nullptr) return {};
    const engine::RecordRead record = _storage->readRecord(kSaveRecordFileName);
    if (record.status == engine::RecordStatus::Missing || record.status == engine::RecordStatus::InvalidName) return {};
    if (record.status == engine::RecordStatus::Ok) {
        if (auto saves = parseSaveRecord(record.text)) {
            _saves = std::move(*saves);
            noteSequences();
            return {};
        }
    }
    const std::string aside = keepFileAside(*_storage, kSaveRecordFileName);
    return "the file of unsent saves was damaged and is ignored" +
           (aside.empty() ? std::string() : "; kept as " + aside);
}

void SaveRecord::knowServerSequence(std::int64_t taken) { _lastSequence = std::max(_lastSequence, taken); }

std::int64_t SaveRecord::nextSequence() { return ++_lastSequence; }

void SaveRecord::noteSequences() {
    for (const Json& save : _saves) {
        _lastSequence = std::max(_lastSequence, int64Member(save[protocol::envelope::kValue], protocol::member::kSaveSequence).value_or(0));
    }
}

void SaveRecord::keep(const Json& envelope) {
    Json kept = keptForm(envelope);
    if (!_saves.empty() && _saves.back() == kept) return;
    _saves.push_back(std::move(kept));
    if (_saves.size() > kMostKeptSaves) {
        engine::debugLog("too many unsent saves: the oldest is given up");
        _saves.erase(_saves.begin());
    }
    write();
}

void SaveRecord::forget(const Json& envelope) {
    const Json kept = keptForm(envelope);
    const auto size = _saves.size();
    _saves.erase(std::remove(_saves.begin(), _saves.end(), kept), _saves.end());
    if (_saves.size() != size) write();
}

void SaveRecord::forgetOldest() {
    if (_saves.empty()) return;
    _saves.erase(_saves.begin());
    write();
}

void SaveRecord::clear() {
    if (_saves.empty()) return;
    _saves.clear();
    write();
}

void SaveRecord::write() {
    if (_storage == nullptr) return;
    if (_saves.empty()) {
        if (!_storage->remove(kSaveRecordFileName)) engine::debugLog("파일저장오류!! (unsent saves file not removed)");
        return;
    }
    std::string text = recordText(_saves);
    // A record holds at most 64 KiB: the oldest saves give way to the newest.
    while (text.size() > engine::kMaxRecordBytes && _saves.size() > 1) {
        engine::debugLog("the unsent saves outgrow their file: the oldest is given up");
        _saves.erase(_saves.begin());
        text = recordText(_saves);
    }
    if (!_storage->writeRecord(kSaveRecordFileName, text)) engine::debugLog("파일저장오류!! (unsent saves file)");
}

}  // namespace petalia
