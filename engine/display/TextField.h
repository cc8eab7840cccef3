#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/render/FontEngine.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

/// A box of width × height points showing UTF-8 text: explicit line breaks ("\n") and, when
/// `wordWrap` is on, breaks at spaces (or between characters for a word wider than the box).
/// With `autoScale` the font shrinks one pixel at a time until the text fits. The text is
/// laid out in points and drawn into a texture at the layer's pixel density (so it stays crisp
/// on a large window) on the first render after a change or a change of density, and cached.
class TextField : public DisplayObject {
public:
    TextField(float width, float height, std::string text = {}, std::string fontName = {}, float fontSize = 12.0f,
              Color color = colors::BLACK, bool bold = false);
    ~TextField() override;

    [[nodiscard]] const std::string& text() const { return _text; }
    void setText(std::string text);
    [[nodiscard]] const std::string& fontName() const { return _style.fontName; }
    void setFontName(std::string fontName);
    [[nodiscard]] float fontSize() const { return _style.size; }
    void setFontSize(float size);
    [[nodiscard]] bool bold() const { return _style.bold; }
    void setBold(bool bold);
    [[nodiscard]] Color color() const { return _color; }
    void setColor(Color color);
    [[nodiscard]] HAlign hAlign() const { return _hAlign; }
    void setHAlign(HAlign align);
    [[nodiscard]] VAlign vAlign() const { return _vAlign; }
    void setVAlign(VAlign align);
    [[nodiscard]] bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap);
    [[nodiscard]] bool autoScale() const { return _autoScale; }
    void setAutoScale(bool autoScale);
    /// Resizes the box itself (unlike `setWidth`, which scales).
    void setSize(float width, float height);
    [[nodiscard]] float boxWidth() const { return _boxWidth; }
    [[nodiscard]] float boxHeight() const { return _boxHeight; }

    /// Lays the text out with `fonts` (pure; does not touch the cache).
    [[nodiscard]] TextLayout layout(FontEngine& fonts) const;
    /// `points` (this field's layout) blown up to `scale` pixels per point for rasterising: each
    /// line measured again at that size and aligned as in points, the font a little smaller
    /// where a line would otherwise be wider than it was in points (pure).
    [[nodiscard]] TextLayout rasterLayout(const TextLayout& points, float scale, FontEngine& fonts) const;
    /// Where a line of `lineWidth` starts in a box `boxWidth` wide, by the field's alignment.
    [[nodiscard]] float alignedLeft(float boxWidth, float lineWidth) const;
    /// The layout of the last render, or null before one.
    [[nodiscard]] const TextLayout* lastLayout() const { return _layout.get(); }

    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderContext& context) override;

private:
    void invalidate();

    float _boxWidth;
    float _boxHeight;
    std::string _text;
    FontStyle _style;
    Color _color;
    HAlign _hAlign = HAlign::CENTER;
    VAlign _vAlign = VAlign::CENTER;
    bool _wordWrap = true;
    bool _autoScale = false;
    std::unique_ptr<TextLayout> _layout;
    std::shared_ptr<Texture> _cache;
    float _rasterScale = 0.0f;  // pixels per point of `_cache`
    bool _dirty = true;
};

}  // namespace engine
