/*
 * Returns the device id kept in storage, or draws a new one and tries to keep it when the record
 * cannot be read or does not have the expected form.
 */
#include "engine/platform/DeviceId.h"

#include "engine/platform/Log.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::size_t kDeviceIdLength = 32;

bool isDeviceId(const std::string& text) {
    // Upper-case digits are refused too, so a kept id in capitals would be replaced.
    return text.size() == kDeviceIdLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::string loadOrCreateDeviceId(const FileStorage& storage, Random& random) {
    const RecordRead kept = storage.readRecord(kDeviceIdFileName);
    if (kept.status == RecordStatus::Ok && isDeviceId(kept.text)) return kept.text;

    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < kDeviceIdLength; ++i) id.push_back(kHex[random.below(16)]);
    // A failed write is only logged; the next run finds no valid record and draws a different id.
    if (!storage.writeRecord(kDeviceIdFileName, id)) debugLog("device id could not be kept; it lasts for this run");
    return id;
}

}  // namespace engine
