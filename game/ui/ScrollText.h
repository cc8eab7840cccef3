#pragma once

#include <string_view>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class FontEngine;
class Quad;
class TextField;
}  // namespace engine

namespace petalia {

/// A long text in a box of its own size that a finger drags up and down (or the mouse wheel
/// turns). Each line of the text
/// is a paragraph laid out once; only the paragraphs in view are drawn, so a long legal text
/// never becomes one huge picture.
class ScrollText : public engine::Sprite {
public:
    static constexpr float PADDING = 8.0f;
    static constexpr float PARAGRAPH_GAP = 4.0f;

    /// `fonts` measures the paragraphs; the text is UTF-8 with "\n" between paragraphs.
    ScrollText(float width, float height, std::string_view text, engine::FontEngine& fonts, float fontSize);

    /// How far the text is scrolled, from 0 (top) to maxScroll().
    [[nodiscard]] float scroll() const { return _scroll; }
    [[nodiscard]] float maxScroll() const { return _maxScroll; }
    /// Scrolls to `offset`, clamped to 0..maxScroll().
    void scrollTo(float offset);
    [[nodiscard]] std::size_t paragraphCount() const { return _paragraphs.size(); }

private:
    void onDrag(float deltaY);

    float _height;
    float _scroll = 0.0f;
    float _maxScroll = 0.0f;
    engine::Sprite* _content = nullptr;
    std::vector<engine::TextField*> _paragraphs;
};

}  // namespace petalia
