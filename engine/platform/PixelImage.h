#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A picture in memory: width × height pixels of 8-bit red, green, blue, alpha, row by row.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes

    /// A picture of the given size filled with one colour (0xRRGGBBAA).
    [[nodiscard]] static PixelImage filled(int width, int height, std::uint32_t rgbaColor);
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) as 0xRRGGBBAA; the point must lie inside.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;

    /// Resampled to `newWidth` × `newHeight` with bilinear smoothing; empty for sizes below 1.
    [[nodiscard]] PixelImage scaled(int newWidth, int newHeight) const;
    /// Scaled down (never up) so that neither side exceeds `maxSide`, keeping the proportions
    /// (sides rounded down, at least 1).
    [[nodiscard]] PixelImage fittedWithin(int maxSide) const;
    /// The part at (x, y) of `w` × `h`, cut to the picture's bounds.
    [[nodiscard]] PixelImage cropped(int x, int y, int w, int h) const;
};

/// Decoding and encoding of pictures, provided by the platform (SDL2_image on the desktop).
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    /// Decodes a PNG, JPEG or other supported file's bytes; empty when they are not a picture.
    [[nodiscard]] virtual std::optional<PixelImage> decode(std::string_view bytes) = 0;
    /// JPEG bytes of `image` at `quality` 1..100; empty on failure or for an empty image.
    [[nodiscard]] virtual std::optional<std::string> encodeJpeg(const PixelImage& image, int quality) = 0;
    /// PNG bytes of `image`; empty on failure or for an empty image.
    [[nodiscard]] virtual std::optional<std::string> encodePng(const PixelImage& image) = 0;
};

}  // namespace engine
