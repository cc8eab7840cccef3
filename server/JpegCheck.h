#pragma once
// Whether uploaded bytes are a picture that decodes as JPEG, not only one that starts like one.

#include <string_view>

namespace petalia::server {

/// Largest width or height of a profile picture, in pixels.
inline constexpr int kMostPictureSide = 2048;

/// True when `bytes` decode as a JPEG from start to end without a warning or an error, with
/// each side between 1 and kMostPictureSide pixels.
bool decodesAsJpeg(std::string_view bytes);

}  // namespace petalia::server
