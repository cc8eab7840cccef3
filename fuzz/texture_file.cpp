// Feeds arbitrary bytes to the texture file reader; what it accepts must hold exactly its pixels.
#include "engine/backend/texturefile/TextureFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto file = engine::TextureFile::decode(bytes)) {
        if (file->rgba.size() != static_cast<std::size_t>(file->width) * static_cast<std::size_t>(file->height) * 4) std::abort();
    }
    return 0;
}
