#include "engine/backend/texturefile/TextureFile.h"

#include <zstd.h>

#include <cstring>

namespace engine {

namespace {

std::uint32_t readWord(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

void writeWord(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool validSide(std::uint32_t side) { return side >= 1 && side <= static_cast<std::uint32_t>(TextureFile::MAX_SIDE); }

}  // namespace

bool TextureFile::looksLike(std::string_view bytes) {
    return bytes.size() >= HEADER_BYTES && bytes.substr(0, MAGIC.size()) == MAGIC;
}

std::optional<std::pair<int, int>> TextureFile::sizeOf(std::string_view bytes) {
    if (!looksLike(bytes)) return std::nullopt;
    const std::uint32_t width = readWord(bytes, 4);
    const std::uint32_t height = readWord(bytes, 8);
    if (!validSide(width) || !validSide(height)) return std::nullopt;
    return std::make_pair(static_cast<int>(width), static_cast<int>(height));
}

bool TextureFile::decodeInto(std::string_view bytes, std::uint8_t* target, std::size_t capacity) {
    const auto sides = sizeOf(bytes);
    if (!sides || target == nullptr) return false;
    const std::size_t size = static_cast<std::size_t>(sides->first) * static_cast<std::size_t>(sides->second) * 4;
    if (capacity != size) return false;
    const std::string_view frame = bytes.substr(HEADER_BYTES);
    // The frame must say its size, and say the header's, before anything is written for it.
    if (ZSTD_getFrameContentSize(frame.data(), frame.size()) != size) return false;
    if (ZSTD_findFrameCompressedSize(frame.data(), frame.size()) != frame.size()) return false;
    const std::size_t written = ZSTD_decompress(target, size, frame.data(), frame.size());
    return !ZSTD_isError(written) && written == size;
}

std::optional<TextureFile> TextureFile::decode(std::string_view bytes) {
    const auto sides = sizeOf(bytes);
    if (!sides) return std::nullopt;
    const std::string_view frame = bytes.substr(HEADER_BYTES);
    const std::size_t size = static_cast<std::size_t>(sides->first) * static_cast<std::size_t>(sides->second) * 4;
    // Checked before the pixels' room is allocated, so a lying header costs nothing.
    if (ZSTD_getFrameContentSize(frame.data(), frame.size()) != size) return std::nullopt;
    TextureFile file;
    file.width = sides->first;
    file.height = sides->second;
    file.rgba.resize(size);
    if (!decodeInto(bytes, file.rgba.data(), size)) return std::nullopt;
    return file;
}

std::optional<std::string> TextureFile::encode(int width, int height, const std::vector<std::uint8_t>& rgba, int level) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return std::nullopt;
    }
    std::string bytes(MAGIC);
    writeWord(bytes, static_cast<std::uint32_t>(width));
    writeWord(bytes, static_cast<std::uint32_t>(height));
    const std::size_t bound = ZSTD_compressBound(rgba.size());
    bytes.resize(HEADER_BYTES + bound);
    // With the frame's checksum, a damaged file is refused rather than shown wrong.
    ZSTD_CCtx* context = ZSTD_createCCtx();
    if (context == nullptr) return std::nullopt;
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    const std::size_t packed = ZSTD_compress2(context, bytes.data() + HEADER_BYTES, bound, rgba.data(), rgba.size());
    ZSTD_freeCCtx(context);
    if (ZSTD_isError(packed)) return std::nullopt;
    bytes.resize(HEADER_BYTES + packed);
    return bytes;
}

}  // namespace engine
