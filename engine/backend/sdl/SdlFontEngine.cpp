#include "engine/backend/sdl/SdlFontEngine.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

void SdlFontEngine::registerFont(const std::string& name, const std::string& regularPath,
                                 const std::string& boldPath) {
    _fonts.registerFont(name, regularPath, boldPath);
}

bool SdlFontEngine::registerSystemFont(const std::string& name) { return _fonts.registerSystemFallback(name); }

TTF_Font* SdlFontEngine::fontFor(const FontStyle& style) {
    const float size = std::isfinite(style.size) ? style.size : 12.0f;
    return _fonts.font(style.fontName, static_cast<int>(std::lround(std::clamp(size, 1.0f, 512.0f))), style.bold);
}

float SdlFontEngine::measureWidth(std::string_view utf8, const FontStyle& style) {
    return static_cast<float>(_fonts.measureWidth(fontFor(style), utf8));
}

std::size_t SdlFontEngine::fittingBytes(std::string_view utf8, float maxWidth, const FontStyle& style) {
    return _fonts.fittingBytes(fontFor(style), utf8, maxWidth);
}

float SdlFontEngine::lineHeight(const FontStyle& style) {
    TTF_Font* font = fontFor(style);
    return font == nullptr ? 0.0f : static_cast<float>(TTF_FontLineSkip(font));
}

RgbaImage SdlFontEngine::rasterize(const TextLayout& layout) {
    RgbaImage block;
    if (layout.width <= 0 || layout.height <= 0 || layout.width > 8192 || layout.height > 8192) {
        return block;
    }
    block.width = layout.width;
    block.height = layout.height;
    block.pixels.assign(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height) * 4, 0);
    TTF_Font* font = fontFor(layout.style);
    for (const TextLine& line : layout.lines) {
        const TextPixels run = _fonts.renderLine(font, line.text, layout.color);
        const int left = static_cast<int>(std::lround(line.x));
        const int top = static_cast<int>(std::lround(line.y));
        // Copy the part of the run that falls inside the block; lines never overlap, so the
        // stronger coverage wins where anti-aliased edges touch.
        for (int y = std::max(0, -top); y < run.height && top + y < block.height; ++y) {
            for (int x = std::max(0, -left); x < run.width && left + x < block.width; ++x) {
                const std::size_t from = (static_cast<std::size_t>(y) * static_cast<std::size_t>(run.width) +
                                          static_cast<std::size_t>(x)) * 4;
                const std::size_t to = (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(block.width) +
                                        static_cast<std::size_t>(left + x)) * 4;
                if (run.rgba[from + 3] > block.pixels[to + 3]) {
                    std::copy_n(run.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                                block.pixels.begin() + static_cast<std::ptrdiff_t>(to));
                }
            }
        }
    }
    return block;
}

}  // namespace engine::sdl
