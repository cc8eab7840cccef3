#include "engine/backend/headless/FakeFontEngine.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine::headless {

float FakeFontEngine::measureWidth(std::string_view utf8, const FontStyle& style) {
    float width = 0.0f;
    for (std::size_t pos = 0; pos < utf8.size(); pos += utf8::sequenceLength(utf8, pos)) {
        const char32_t cp = utf8::decodeAt(utf8, pos);
        const float factor = cp == U' ' ? 0.25f : (cp > 0x2E7F ? 1.0f : 0.5f);
        width += style.size * factor * (style.bold ? 1.1f : 1.0f);
    }
    return width;
}

float FakeFontEngine::lineHeight(const FontStyle& style) {
    return style.size * 1.25f;
}

RgbaImage FakeFontEngine::rasterize(const TextLayout& layout) {
    ++_rasterizeCount;
    RgbaImage image;
    image.width = std::max(0, layout.width);
    image.height = std::max(0, layout.height);
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
    for (const TextLine& line : layout.lines) {
        const int x0 = std::max(0, static_cast<int>(std::floor(line.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(line.y)));
        const int x1 = std::min(image.width, static_cast<int>(std::ceil(line.x + line.width)));
        const int y1 = std::min(image.height, static_cast<int>(std::ceil(line.y + layout.lineHeight)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                       static_cast<std::size_t>(x)) * 4;
                image.pixels[i] = redOf(layout.color);
                image.pixels[i + 1] = greenOf(layout.color);
                image.pixels[i + 2] = blueOf(layout.color);
                image.pixels[i + 3] = 255;
            }
        }
    }
    return image;
}

}  // namespace engine::headless
