// Feeds arbitrary text to the game's settings-file reader: it never throws, and every address
// it keeps is an http or https address without a trailing "/".
#include "engine/net/HttpClient.h"
#include "game/net/ServerSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const petalia::SettingsRead read = petalia::parseSettingsText(text, "settings.json");
    for (const std::string& address : {read.addresses.portal, read.addresses.data, read.addresses.store}) {
        if (address.empty()) continue;
        if (!engine::isHttpUrl(address) || address.back() == '/') std::abort();
    }
    return 0;
}
