// Feeds arbitrary bytes as the sound options file: whatever the file holds, the sound flag read
// from it is 0 or 1, and 1 exactly when the record's text starts "1|" or is "1".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/RecordFile.h"
#include "game/manager/SoundMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = engine::decodeRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!text) return 0;
    const int flag = petalia::SoundMgr::flagFromOptions(*text);
    const bool on = *text == "1" || std::string_view(*text).starts_with("1|");
    if (flag != (on ? 1 : 0)) std::abort();
    return 0;
}
