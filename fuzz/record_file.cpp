// Feeds arbitrary bytes to the length-prefixed record reader; whatever it accepts must encode
// back to the same record.
#include "engine/platform/RecordFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto text = engine::decodeRecord(bytes);
    if (text) {
        const auto again = engine::encodeRecord(*text);
        if (!again || std::string_view(*again) != bytes.substr(0, again->size())) std::abort();
    }
    return 0;
}
