#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

class Texture;

/// One quad as the painter receives it. Corners are in device pixels, in the order
/// top-left, top-right, bottom-left, bottom-right of the quad's own box (so they may form a
/// rotated or skewed parallelogram).
struct PaintQuad {
    std::array<Point, 4> corners{};
    /// Page coordinates (0..1) of the corners; unused for coloured quads.
    std::array<Point, 4> uvs{};
    /// The quad's colour: for a textured quad a per-channel multiplier (white = unchanged),
    /// for a coloured quad its fill.
    Color color = 0xFFFFFF;
    /// Final opacity 0..1 (the object's alpha times its parents').
    float alpha = 1.0f;
    /// The colour transform of the object and its parents, applied after `color`.
    ColorTransform colorTransform{};
    /// Linear filtering for a textured quad (false: nearest pixel).
    bool smoothing = true;
};

/// Receives the draw calls of one frame in stage order (back to front). Clip rectangles and
/// masks nest: every push is matched by a pop before `endFrame`.
class Painter {
public:
    virtual ~Painter() = default;

    /// Starts a frame on a target of `widthPx` × `heightPx` device pixels, cleared to `clearColor`.
    virtual void beginFrame(int widthPx, int heightPx, Color clearColor) = 0;
    /// Draws a region of `texture`'s page; `quad.uvs` are already computed.
    /// The texture stays alive at least until `endFrame`.
    virtual void drawTexturedQuad(const Texture& texture, const PaintQuad& quad) = 0;
    /// Draws a quad filled with `quad.color`.
    virtual void drawColoredQuad(const PaintQuad& quad) = 0;
    /// Restricts drawing to `deviceRect` (device pixels). The rectangle is already intersected
    /// with any enclosing clip; `popClipRect` restores the enclosing one.
    virtual void pushClipRect(const Rectangle& deviceRect) = 0;
    virtual void popClipRect() = 0;
    /// Until `popMask`, draws only where `mask` (placed by `maskQuad`, device pixels) is opaque:
    /// each pixel's alpha is multiplied by the mask's alpha.
    virtual void pushMask(const Texture& mask, const PaintQuad& maskQuad) = 0;
    virtual void popMask() = 0;
    /// Ends the frame and presents it.
    virtual void endFrame() = 0;
};

}  // namespace engine
