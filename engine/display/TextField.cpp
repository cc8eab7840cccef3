#include "engine/display/TextField.h"

#include "engine/core/Utf8.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderContext.h"
#include "engine/texture/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float MIN_AUTO_SCALE_SIZE = 1.0f;
// Text is rasterised at the layer's pixel density in quarter steps from 1 to 4: crisp on a
// large window, while a window dragged a little wider does not redraw every field.
constexpr float MIN_RASTER_SCALE = 1.0f;
constexpr float MAX_RASTER_SCALE = 4.0f;
constexpr float RASTER_SHRINK_STEP = 0.5f;

// For example, 1.3 rounds to 1.25 and 5 is capped at 4. A NaN must not get through, since it
// compares unequal to itself and render would rebuild the texture on every call.
float rasterScaleFor(float textScale) {
    if (!std::isfinite(textScale)) {
        return MIN_RASTER_SCALE;
    }
    return std::clamp(std::round(textScale * 4.0f) / 4.0f, MIN_RASTER_SCALE, MAX_RASTER_SCALE);
}

/// Splits a word that alone is too wide between characters, while it is too wide; the pieces
/// but the last are whole lines, the last starts the next line.
std::string splitWord(std::string_view word, float maxWidth, const FontStyle& style, FontEngine& fonts,
                      std::vector<std::string>& out) {
    if (fonts.measureWidth(word, style) <= maxWidth) return std::string(word);
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t len = utf8::sequenceLength(word, i);
        const std::string next = piece + std::string(word.substr(i, len));
        if (!piece.empty() && fonts.measureWidth(next, style) > maxWidth) {
            out.push_back(piece);
            piece = std::string(word.substr(i, len));
        } else {
            piece = next;
        }
        i += len;
    }
    return piece;
}

/// Breaks one paragraph (no '\n') into lines no wider than `maxWidth`: at spaces, as many words
/// as fit on each line, or between characters for a word that alone is too wide. The font says
/// in one measurement how much of the rest fits; the line settled on is checked, with the next
/// word, by measuring both, and moved word by word where the guess was off.
void wrapParagraph(std::string_view paragraph, float maxWidth, const FontStyle& style, FontEngine& fonts,
                   std::vector<std::string>& out) {
    // The words between spaces (two spaces make an empty word; a space at the end makes none).
    std::vector<std::string_view> words;
    for (std::size_t pos = 0; pos < paragraph.size();) {
        const std::size_t end = std::min(paragraph.find(' ', pos), paragraph.size());
        words.push_back(paragraph.substr(pos, end - pos));
        pos = end + 1;
    }
    std::string line;
    std::size_t next = 0;
    // `line` followed by words[next..last], joined by spaces.
    const auto joined = [&](std::size_t last) {
        std::string text = line;
        for (std::size_t i = next; i <= last; ++i) {
            if (i > next || !line.empty()) text += ' ';
            text += words[i];
        }
        return text;
    };
    const auto fits = [&](std::size_t last) { return fonts.measureWidth(joined(last), style) <= maxWidth; };
    // How much of the rest fits, measured over a stretch a little longer than a line.
    std::size_t stretch = 256;
    const auto fittingOfRest = [&] {
        const std::string rest = joined(words.size() - 1);
        while (true) {
            const std::size_t window = std::min(rest.size(), stretch);
            const std::size_t fitting = fonts.fittingBytes(std::string_view(rest).substr(0, window), maxWidth, style);
            if (fitting < window || window == rest.size()) return fitting;
            stretch *= 2;
        }
    };
    while (next < words.size()) {
        if (line.empty() && words[next].empty()) {  // spaces at the start of a line are dropped
            ++next;
            continue;
        }
        // The guess: the last word that ends within what fits of the rest of the paragraph.
        const std::size_t fitting = fittingOfRest();
        std::size_t last = next;
        std::size_t end = joined(next).size();
        while (last + 1 < words.size() && end + 1 + words[last + 1].size() <= fitting) {
            end += 1 + words[last + 1].size();
            ++last;
        }
        bool lastFits = fits(last);
        while (!lastFits && last > next) lastFits = fits(--last);
        if (!lastFits) {  // not even the next word fits beside what the line holds
            if (!line.empty()) {
                out.push_back(line);
                line.clear();
            }
            line = splitWord(words[next], maxWidth, style, fonts, out);
            ++next;
            continue;
        }
        while (last + 1 < words.size() && fits(last + 1)) ++last;
        line = joined(last);
        next = last + 1;
        if (next < words.size()) {  // the next word does not fit beside them
            out.push_back(line);
            line = splitWord(words[next], maxWidth, style, fonts, out);
            ++next;
        }
    }
    out.push_back(line);
}

// The result has at least one entry. "a\r\n\nb" gives "a", an empty line and "b"; an empty text
// gives one empty line, and a trailing '\n' adds one at the end.
std::vector<std::string> breakLines(const std::string& text, bool wordWrap, float maxWidth, const FontStyle& style,
                                    FontEngine& fonts) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view paragraph = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        if (wordWrap) {
            wrapParagraph(paragraph, maxWidth, style, fonts, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize, Color color,
                     bool bold)
    : _boxWidth(width), _boxHeight(height), _text(std::move(text)),
      _style{std::move(fontName), fontSize > 0.0f ? fontSize : 12.0f, bold}, _color(color) {}

TextField::~TextField() = default;

// Layout waits for render, where the font engine is at hand, so several changes in a row cost one
// pass. Until then lastLayout still returns the previous result.
void TextField::invalidate() {
    _dirty = true;
}

void TextField::setText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        invalidate();
    }
}

void TextField::setFontName(std::string fontName) {
    if (fontName != _style.fontName) {
        _style.fontName = std::move(fontName);
        invalidate();
    }
}

void TextField::setFontSize(float size) {
    if (size > 0.0f && std::isfinite(size) && size != _style.size) {
        _style.size = size;
        invalidate();
    }
}

void TextField::setBold(bool bold) {
    if (bold != _style.bold) {
        _style.bold = bold;
        invalidate();
    }
}

void TextField::setColor(Color color) {
    if (color != _color) {
        _color = color;
        invalidate();
    }
}

void TextField::setHAlign(HAlign align) {
    if (align != _hAlign) {
        _hAlign = align;
        invalidate();
    }
}

void TextField::setVAlign(VAlign align) {
    if (align != _vAlign) {
        _vAlign = align;
        invalidate();
    }
}

void TextField::setWordWrap(bool wrap) {
    if (wrap != _wordWrap) {
        _wordWrap = wrap;
        invalidate();
    }
}

void TextField::setAutoScale(bool autoScale) {
    if (autoScale != _autoScale) {
        _autoScale = autoScale;
        invalidate();
    }
}

void TextField::setSize(float width, float height) {
    if (width != _boxWidth || height != _boxHeight) {
        _boxWidth = width;
        _boxHeight = height;
        invalidate();
    }
}

TextLayout TextField::layout(FontEngine& fonts) const {
    TextLayout result;
    result.style = _style;
    result.color = _color;
    result.width = std::max(0, static_cast<int>(std::ceil(_boxWidth)));
    result.height = std::max(0, static_cast<int>(std::ceil(_boxHeight)));

    std::vector<std::string> lines;
    std::vector<float> widths;
    float lineHeight = 0.0f;
    while (true) {
        lines = breakLines(_text, _wordWrap, _boxWidth, result.style, fonts);
        lineHeight = fonts.lineHeight(result.style);
        widths.clear();
        float widest = 0.0f;
        for (const std::string& line : lines) {
            widths.push_back(fonts.measureWidth(line, result.style));
            widest = std::max(widest, widths.back());
        }
        const float totalHeight = lineHeight * static_cast<float>(lines.size());
        const bool fits = totalHeight <= _boxHeight && widest <= _boxWidth;
        if (!_autoScale || fits || result.style.size <= MIN_AUTO_SCALE_SIZE) {
            break;
        }
        result.style.size = std::max(MIN_AUTO_SCALE_SIZE, result.style.size - 1.0f);
    }

    result.lineHeight = lineHeight;
    const float totalHeight = lineHeight * static_cast<float>(lines.size());
    float top = 0.0f;
    if (_vAlign == VAlign::CENTER) {
        top = (_boxHeight - totalHeight) / 2.0f;
    } else if (_vAlign == VAlign::BOTTOM) {
        top = _boxHeight - totalHeight;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        result.lines.push_back({lines[i], alignedLeft(_boxWidth, widths[i]), top + lineHeight * static_cast<float>(i), widths[i]});
    }
    return result;
}

TextLayout TextField::rasterLayout(const TextLayout& points, float scale, FontEngine& fonts) const {
    TextLayout pixels = points;
    pixels.lineHeight *= scale;
    pixels.width = static_cast<int>(std::ceil(static_cast<float>(points.width) * scale));
    pixels.height = static_cast<int>(std::ceil(static_cast<float>(points.height) * scale));
    const float boxWidth = _boxWidth * scale;
    const auto overflows = [&] {
        for (std::size_t i = 0; i < pixels.lines.size(); ++i) {
            if (pixels.lines[i].width > std::max(boxWidth, points.lines[i].width * scale)) return true;
        }
        return false;
    };
    // Hinted at a larger size, glyphs may run wider than their points' width blown up: lines are
    // measured again, and the font gives way while one would overflow the room it had in points.
    pixels.style.size = points.style.size * scale;
    while (true) {
        for (TextLine& line : pixels.lines) line.width = fonts.measureWidth(line.text, pixels.style);
        if (!overflows() || pixels.style.size <= MIN_AUTO_SCALE_SIZE) break;
        pixels.style.size = std::max(MIN_AUTO_SCALE_SIZE, pixels.style.size - RASTER_SHRINK_STEP);
    }
    for (TextLine& line : pixels.lines) {
        line.y *= scale;
        line.x = alignedLeft(boxWidth, line.width);
    }
    return pixels;
}

float TextField::alignedLeft(float boxWidth, float lineWidth) const {
    if (_hAlign == HAlign::CENTER) return (boxWidth - lineWidth) / 2.0f;
    if (_hAlign == HAlign::RIGHT) return boxWidth - lineWidth;
    return 0.0f;
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformRect({0.0f, 0.0f, _boxWidth, _boxHeight});
}

void TextField::render(RenderContext& context) {
    const float rasterScale = rasterScaleFor(context.textScale());
    if (_dirty || rasterScale != _rasterScale) {
        FontEngine* fonts = context.fonts();
        GraphicsDevice* device = context.device();
        if (fonts == nullptr || device == nullptr) {
            return;
        }
        // Lines are broken in points, so the same text breaks the same way at every density.
        _layout = std::make_unique<TextLayout>(layout(*fonts));
        _cache.reset();
        _dirty = false;
        _rasterScale = rasterScale;
        if (!_text.empty() && _layout->width > 0 && _layout->height > 0) {
            const TextLayout pixels = rasterLayout(*_layout, rasterScale, *fonts);
            RgbaImage image = fonts->rasterize(pixels);
            if (image.width == pixels.width && image.height == pixels.height) {
                _cache = Texture::fromSource(
                    device->createTexture(image.width, image.height, std::move(image.pixels), "text"), "text:" + _text);
            }
        }
    }
    if (_cache) {
        const Point size{_boxWidth, _boxHeight};
        context.drawTexture(*_cache, colors::WHITE, &size);
    }
}

}  // namespace engine
