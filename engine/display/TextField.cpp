/*
 * Lays out text in a fixed box and shows it from a cached texture. Setters mark the field dirty
 * only when a value really changes; render then runs layout, which breaks the text into lines and
 * places them, scales that result to pixels, has the font engine rasterise it and uploads the
 * image. Later renders draw the cached texture until a setter or a new raster scale makes it
 * stale.
 */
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

// For example, 1.3 rounds to 1.25 and 5 is capped at 4. A NaN must not get through, since it
// compares unequal to itself and render would rebuild the texture on every call.
float rasterScaleFor(float textScale) {
    if (!std::isfinite(textScale)) {
        return MIN_RASTER_SCALE;
    }
    return std::clamp(std::round(textScale * 4.0f) / 4.0f, MIN_RASTER_SCALE, MAX_RASTER_SCALE);
}

/// The layout (in points) blown up to `scale` pixels per point, for rasterising.
TextLayout scaledLayout(const TextLayout& layout, float scale) {
    TextLayout scaled = layout;
    scaled.style.size *= scale;
    scaled.lineHeight *= scale;
    // Rounded up so that a fraction of a pixel is not cut off: 101 points at 1.25 give 127 pixels.
    scaled.width = static_cast<int>(std::ceil(static_cast<float>(layout.width) * scale));
    scaled.height = static_cast<int>(std::ceil(static_cast<float>(layout.height) * scale));
    for (TextLine& line : scaled.lines) {
        line.x *= scale;
        line.y *= scale;
        line.width *= scale;
    }
    return scaled;
}

/// Breaks one paragraph (no '\n') into lines no wider than `maxWidth`: at spaces, or between
/// characters for a word that alone is too wide.
void wrapParagraph(std::string_view paragraph, float maxWidth, const FontStyle& style, FontEngine& fonts,
                   std::vector<std::string>& out) {
    // Fills lines greedily: each word joins the current line if the joined text still measures
    // within the width, else it starts a new one.
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        std::size_t wordEnd = paragraph.find(' ', pos);
        if (wordEnd == std::string_view::npos) {
            wordEnd = paragraph.size();
        }
        const std::string_view word = paragraph.substr(pos, wordEnd - pos);
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // An empty word comes from a leading or doubled space. On an empty line it is accepted
        // whatever the width and leaves the line empty, so leading spaces are dropped.
        if (fonts.measureWidth(candidate, style) <= maxWidth || (line.empty() && word.empty())) {
            line = candidate;
        } else {
            if (!line.empty()) {
                out.push_back(line);
                line.clear();
            }
            // The word alone: split it between characters while it is too wide.
            std::string piece;
            for (std::size_t i = 0; i < word.size();) {
                const std::size_t len = utf8::sequenceLength(word, i);
                const std::string next = piece + std::string(word.substr(i, len));
                // A piece takes at least one character even if that alone is too wide; otherwise
                // an empty line would be pushed before it.
                if (!piece.empty() && fonts.measureWidth(next, style) > maxWidth) {
                    out.push_back(piece);
                    piece = std::string(word.substr(i, len));
                } else {
                    piece = next;
                }
                i += len;
            }
            // The last piece stays open, so the next word can still join it.
            line = piece;
        }
        pos = wordEnd + 1;
    }
    // Pushed even when empty, so a blank paragraph still counts as a line.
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
        // Lines are broken afresh for each size, because a smaller font can fit more words on a
        // line.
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
        // With autoScale, 12.5 is followed by 11.5, 10.5 and so on down to 1, where the loop ends
        // even if the text still overflows.
        if (!_autoScale || fits || result.style.size <= MIN_AUTO_SCALE_SIZE) {
            break;
        }
        result.style.size = std::max(MIN_AUTO_SCALE_SIZE, result.style.size - 1.0f);
    }

    result.lineHeight = lineHeight;
    const float totalHeight = lineHeight * static_cast<float>(lines.size());
    float top = 0.0f;
    if (_vAlign == VAlign::CENTER) {
        // Goes negative for text taller than the box: 30 points in a box of 20 start at -5 and
        // overflow evenly at both ends.
        top = (_boxHeight - totalHeight) / 2.0f;
    } else if (_vAlign == VAlign::BOTTOM) {
        top = _boxHeight - totalHeight;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float left = 0.0f;
        if (_hAlign == HAlign::CENTER) {
            left = (_boxWidth - widths[i]) / 2.0f;
        } else if (_hAlign == HAlign::RIGHT) {
            left = _boxWidth - widths[i];
        }
        result.lines.push_back({lines[i], left, top + lineHeight * static_cast<float>(i), widths[i]});
    }
    return result;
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
            // _dirty stays set, so the next render tries again.
            return;
        }
        // Lines are broken in points, so the same text breaks the same way at every density.
        _layout = std::make_unique<TextLayout>(layout(*fonts));
        // Dropped before the new image is made, so stale text does not show when none follows, as
        // with an empty text or a box of zero size.
        _cache.reset();
        _dirty = false;
        _rasterScale = rasterScale;
        if (!_text.empty() && _layout->width > 0 && _layout->height > 0) {
            const TextLayout pixels = scaledLayout(*_layout, rasterScale);
            RgbaImage image = fonts->rasterize(pixels);
            // An image of a different size is not uploaded; the field then draws nothing until the
            // next change, as _dirty is already cleared.
            if (image.width == pixels.width && image.height == pixels.height) {
                _cache = Texture::fromSource(
                    device->createTexture(image.width, image.height, std::move(image.pixels), "text"), "text:" + _text);
            }
        }
    }
    if (_cache) {
        // Drawn at the box size in points, so the raster scale alters the sharpness and not the
        // size. The text colour went in with the layout, hence white here.
        const Point size{_boxWidth, _boxHeight};
        context.drawTexture(*_cache, colors::WHITE, &size);
    }
}

}  // namespace engine
