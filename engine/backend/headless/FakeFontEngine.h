#pragma once

#include "engine/render/FontEngine.h"

namespace engine::headless {

/// Fixed metrics so that text layout is exact in tests: every code point is `size` × 0.5
/// pixels wide, except a space at `size` × 0.25 and a code point above U+2E7F (CJK, Hangul)
/// at `size` × 1.0; bold adds 10 % to each; a line is `size` × 1.25 pixels tall. Rasterising
/// fills each line's box with the text colour at full alpha.
class FakeFontEngine final : public FontEngine {
public:
    [[nodiscard]] float measureWidth(std::string_view utf8, const FontStyle& style) override;
    [[nodiscard]] float lineHeight(const FontStyle& style) override;
    [[nodiscard]] RgbaImage rasterize(const TextLayout& layout) override;

    [[nodiscard]] int rasterizeCount() const { return _rasterizeCount; }

private:
    int _rasterizeCount = 0;
};

}  // namespace engine::headless
