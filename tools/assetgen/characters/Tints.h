#pragma once

#include "core/Palette.h"

// A few extra tints the characters need besides the shared palette.
namespace assetgen::characters {

inline constexpr palette::Rgb kDenim = palette::hex(0x5b6fb5);
inline constexpr palette::Rgb kSea = palette::hex(0x6cc3ec);
inline constexpr palette::Rgb kEarth = palette::hex(0x7a5038);
inline constexpr palette::Rgb kApricot = palette::hex(0xff8a65);

}  // namespace assetgen::characters
