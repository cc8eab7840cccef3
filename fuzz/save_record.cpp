// Feeds arbitrary bytes to the reader of the unsent saves file, as a run finds the file at start;
// whatever it accepts must read back the same once written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/RecordFile.h"
#include "game/net/SaveRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto text = engine::decodeRecord(bytes);
    if (!text) return 0;
    const auto saves = petalia::parseSaveRecord(*text);
    if (!saves) return 0;
    const auto again = petalia::parseSaveRecord(nlohmann::json(*saves).dump());
    if (!again || *again != *saves) std::abort();
    for (const nlohmann::json& save : *saves) {
        if (petalia::keptForm(save) != save) std::abort();
    }
    return 0;
}
