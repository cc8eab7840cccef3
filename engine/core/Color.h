#pragma once

#include <cstdint>

namespace engine {

/// A colour as 0xRRGGBB (alpha is carried separately everywhere).
using Color = std::uint32_t;

namespace colors {
inline constexpr Color WHITE = 0xFFFFFF;
inline constexpr Color BLACK = 0x000000;
}  // namespace colors

[[nodiscard]] constexpr std::uint8_t redOf(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
[[nodiscard]] constexpr std::uint8_t greenOf(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
[[nodiscard]] constexpr std::uint8_t blueOf(Color c) { return static_cast<std::uint8_t>(c & 0xFF); }
[[nodiscard]] constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Color{r} << 16) | (Color{g} << 8) | Color{b};
}

/// A per-channel colour transform: out = in · multiplier + offset, clamped to 0..255.
/// Multipliers are factors (1 = unchanged); offsets are in channel units (0..255).
/// Alpha has only a multiplier.
struct ColorTransform {
    float redMultiplier = 1.0f;
    float greenMultiplier = 1.0f;
    float blueMultiplier = 1.0f;
    float alphaMultiplier = 1.0f;
    float redOffset = 0.0f;
    float greenOffset = 0.0f;
    float blueOffset = 0.0f;

    /// A transform that multiplies by a 0xRRGGBB tint (white leaves the colour unchanged).
    static ColorTransform multiply(Color tint, float alpha = 1.0f);
    /// The full tint to `color`: multipliers 0 and offsets the colour's channels.
    static ColorTransform tintTo(Color color);

    [[nodiscard]] bool isIdentity() const;
    /// Appends `inner`: the result applies `inner` first and then this transform.
    [[nodiscard]] ColorTransform concat(const ColorTransform& inner) const;
    /// Applies the transform to one colour (clamped per channel).
    [[nodiscard]] Color apply(Color c) const;

    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

}  // namespace engine
