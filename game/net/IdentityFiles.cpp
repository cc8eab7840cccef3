#include "game/net/IdentityFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace petalia {
namespace {

constexpr int kMostDamagedCopies = 100;

}  // namespace

std::string keepFileAside(const engine::FileStorage& storage, std::string_view name) {
    const auto source = storage.pathOf(name);
    if (!source) return {};
    for (int copy = 1; copy <= kMostDamagedCopies; ++copy) {
        std::string target = std::string(name) + ".damaged" + (copy == 1 ? "" : std::to_string(copy));
        const auto targetPath = storage.pathOf(target);
        std::error_code error;
        if (!targetPath || std::filesystem::exists(*targetPath, error)) continue;
        std::filesystem::rename(*source, *targetPath, error);
        return error ? std::string() : target;
    }
    return {};
}

bool isCustomerNumber(std::string_view text) {
    return !text.empty() && text.size() <= 32 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isPlayerKey(std::string_view text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

StoredIdentity readStoredIdentity(const engine::FileStorage& storage) {
    StoredIdentity stored;
    const engine::RecordRead identity = storage.readRecord(kIdentityFileName);
    if (identity.status == engine::RecordStatus::Ok && isCustomerNumber(identity.text)) {
        stored.custno = identity.text;
    } else if (identity.status == engine::RecordStatus::Ok || identity.status == engine::RecordStatus::Malformed) {
        stored.keptAside = keepFileAside(storage, kIdentityFileName);
    }
    const engine::RecordRead key = storage.readRecord(kPlayerKeyFileName);
    if (key.status == engine::RecordStatus::Ok && isPlayerKey(key.text)) stored.key = key.text;
    return stored;
}

bool writeCustomerNumber(const engine::FileStorage& storage, std::string_view custno) {
    return storage.writeRecord(kIdentityFileName, custno);
}

bool writePlayerKey(const engine::FileStorage& storage, std::string_view key) {
    return storage.writeRecord(kPlayerKeyFileName, key);
}

}  // namespace petalia
