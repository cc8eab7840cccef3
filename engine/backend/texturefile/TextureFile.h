#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The game's own texture file: a page's RGBA8 pixels compressed with zstd, read straight into
/// the buffer a texture keeps, with none of a PNG decoder's filtering and copying.
///
/// Layout: the 4 bytes "PTEX"; width and height as 32-bit little-endian numbers (each from 1 to
/// `MAX_SIDE`); then one zstd frame, with its content size and checksum, that holds exactly
/// width · height · 4 bytes: straight (not premultiplied) red, green, blue, alpha, row by row
/// from the top.
struct TextureFile {
    static constexpr std::string_view MAGIC = "PTEX";
    static constexpr int MAX_SIDE = 4096;  // at most 64 MiB of pixels; pages are at most 2048 wide
    static constexpr std::size_t HEADER_BYTES = 12;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// Whether `bytes` begin as a texture file does (the rest may still be damaged).
    [[nodiscard]] static bool looksLike(std::string_view bytes);
    /// Width and height from the header alone, for whoever needs a page's size without its
    /// pixels; nothing when the header is not a texture file's or a side is out of range.
    [[nodiscard]] static std::optional<std::pair<int, int>> sizeOf(std::string_view bytes);
    /// Reads a whole file's bytes; nothing for a wrong header, a frame whose size is not the
    /// header's, or damaged data. Never throws.
    [[nodiscard]] static std::optional<TextureFile> decode(std::string_view bytes);
    /// As `decode`, into `target`, which holds `capacity` bytes: the file's width · height · 4
    /// bytes exactly, or the call fails (what `target` then holds is unspecified).
    [[nodiscard]] static bool decodeInto(std::string_view bytes, std::uint8_t* target, std::size_t capacity);
    /// The file's bytes for `rgba` (width · height · 4 bytes) at zstd's `level`; nothing when
    /// the size and the pixels disagree.
    [[nodiscard]] static std::optional<std::string> encode(int width, int height, const std::vector<std::uint8_t>& rgba,
                                                           int level);
};

}  // namespace engine
