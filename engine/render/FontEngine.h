#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Which face to use: the registered font name, the size in pixels and whether bold.
struct FontStyle {
    std::string fontName;
    float size = 12.0f;
    bool bold = false;

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

/// One line of a laid-out text block; `x`, `y` is its top-left in block pixels.
struct TextLine {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
};

/// A text laid out into a block of `width` × `height` pixels (the text field's box).
struct TextLayout {
    FontStyle style;  ///< the style actually used (its size after shrink-to-fit)
    Color color = 0x000000;
    int width = 0;
    int height = 0;
    float lineHeight = 0.0f;
    std::vector<TextLine> lines;
};

/// An RGBA8 picture, row-major, width · height · 4 bytes.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// Measures and draws text. Layout (line breaking, alignment, shrink-to-fit) is done by the
/// engine from these measurements, so every backend breaks lines the same way.
class FontEngine {
public:
    virtual ~FontEngine() = default;

    /// Advance width in pixels of a single-line UTF-8 run.
    [[nodiscard]] virtual float measureWidth(std::string_view utf8, const FontStyle& style) = 0;
    /// About how many bytes (whole characters) from the start of a single-line run fit in
    /// `maxWidth` pixels, in one measurement where the backend can; the layout checks the
    /// line it settles on with `measureWidth`. By default a search over `measureWidth`.
    [[nodiscard]] virtual std::size_t fittingBytes(std::string_view utf8, float maxWidth, const FontStyle& style);
    /// Distance in pixels between the tops of two lines.
    [[nodiscard]] virtual float lineHeight(const FontStyle& style) = 0;
    /// Draws a laid-out block into a picture of layout.width × layout.height pixels.
    [[nodiscard]] virtual RgbaImage rasterize(const TextLayout& layout) = 0;
};

}  // namespace engine
