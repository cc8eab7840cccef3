#pragma once

#include "engine/platform/PixelImage.h"

#include <optional>
#include <string_view>

namespace engine {

enum class PictureFormat { Png, Jpeg, Gif, Bmp, WebP };

/// A picture file's format and size in pixels, as its header states them.
struct PictureSize {
    PictureFormat format;
    int width;
    int height;
};

/// The format and size a PNG, JPEG, GIF, BMP or WebP file's header states, read without
/// decoding it (so that a picture too large to decode is known before its pixels are
/// allocated); for a GIF, what covers both its screen and its first frame. Nothing for other
/// bytes, a cut-off header, a GIF without a frame, or a side that is not positive; a side
/// past int's range is given as int's largest.
[[nodiscard]] std::optional<PictureSize> readPictureSize(std::string_view bytes);

/// `image` shrunk (never enlarged) so that neither side exceeds `maxSide`, keeping its
/// proportions; each pixel is the alpha-weighted average of the pixels it covers, so that
/// fine detail does not break up as it would when only a few are sampled. Empty for an
/// empty image or a `maxSide` below 1.
[[nodiscard]] PixelImage thumbnailOf(const PixelImage& image, int maxSide);

}  // namespace engine
