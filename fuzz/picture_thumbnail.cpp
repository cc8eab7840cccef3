// Feeds arbitrary bytes as a file of the pictures folder: the header reader, and the thumbnail
// the picker would show of it (reduced JPEG decoding, the other formats whole), which must fit
// the side asked for and hold exactly its pixels.
#include "engine/backend/sdl/SdlPlatformServices.h"
#include "engine/platform/PictureThumbnail.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto header = engine::readPictureSize(bytes);
    if (header && (header->width < 1 || header->height < 1)) std::abort();
    static engine::SdlImageCodec codec;
    constexpr int kSide = 64;
    if (const auto thumbnail = codec.decodeThumbnail(bytes, kSide)) {
        if (!header) std::abort();  // a thumbnail only of what the header reader took for a picture
        if (thumbnail->width < 1 || thumbnail->height < 1 || thumbnail->width > kSide || thumbnail->height > kSide) std::abort();
        if (thumbnail->rgba.size() != static_cast<std::size_t>(thumbnail->width) * static_cast<std::size_t>(thumbnail->height) * 4) {
            std::abort();
        }
    }
    return 0;
}
