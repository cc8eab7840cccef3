#pragma once

#include "engine/platform/PixelImage.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

/// Decodes JPEG bytes straight at a reduced size: the smallest of 1/8, 2/8, ... 8/8 of the
/// picture whose longer side still has at least `leastLongerSide` pixels, so that a large
/// photo costs the memory and time of the picture asked for rather than of all its pixels.
/// Nothing for bytes that are not a JPEG, a picture of more than `mostPixels` pixels, colours
/// other than grey and RGB (CMYK), or a progressive picture whose decoder would hold more than
/// `mostDecoderBytes` of coefficients.
/// A picture cut short decodes with its missing part grey, as viewers show it.
[[nodiscard]] std::optional<PixelImage> decodeScaledJpeg(std::string_view bytes, int leastLongerSide, std::size_t mostPixels,
                                                         std::size_t mostDecoderBytes);

}  // namespace engine
