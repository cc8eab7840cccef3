#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Painter.h"

#include <vector>

namespace engine {

class FontEngine;
class GraphicsDevice;
class Texture;

/// The state of one render pass through the display list: the painter, the services that
/// make textures on demand (text fields), and the current transform, alpha and colour
/// transform from the object being drawn to device pixels. Lives for one frame.
class RenderContext {
public:
    /// `device` and `fonts` may be null; objects that need them then draw nothing.
    RenderContext(Painter& painter, GraphicsDevice* device, FontEngine* fonts);

    [[nodiscard]] Painter& painter() { return _painter; }
    [[nodiscard]] GraphicsDevice* device() { return _device; }
    [[nodiscard]] FontEngine* fonts() { return _fonts; }

    /// From the current object's space to device pixels.
    [[nodiscard]] const Matrix& matrix() const { return _matrix; }
    [[nodiscard]] float alpha() const { return _alpha; }
    [[nodiscard]] const ColorTransform& colorTransform() const { return _colorTransform; }

    /// Replaces the current state; containers save and restore it around each child.
    struct State {
        Matrix matrix;
        float alpha;
        ColorTransform colorTransform;
    };
    [[nodiscard]] State state() const { return {_matrix, _alpha, _colorTransform}; }
    void setState(const State& state);

    /// Device pixels per point of the layer being drawn (the stage's larger axis factor; 1 on
    /// the native layer): text is rasterised at this density so that it stays crisp.
    [[nodiscard]] float textScale() const { return _textScale; }
    void setTextScale(float scale) { _textScale = scale; }

    /// Draws `texture` with its own box at the current matrix (local rectangle
    /// `texture.drawRect()`, optionally scaled to `size` points instead of the texture size),
    /// filtered linearly when `smoothing` is set.
    void drawTexture(const Texture& texture, Color tint, const Point* size = nullptr, bool smoothing = true);
    /// Draws a filled rectangle given in the current object's space.
    void drawRect(const Rectangle& local, Color color, float alpha = 1.0f);

    /// Clips to a local rectangle (its device bounds, intersected with the enclosing clip).
    void pushClip(const Rectangle& local);
    void popClip();
    /// The clip now in force, in device pixels; nullopt without one.
    [[nodiscard]] const Rectangle* currentClip() const { return _clips.empty() ? nullptr : &_clips.back(); }

    /// Draws what follows only where `mask`, placed at the current object's (0, 0), is opaque.
    void pushMask(const Texture& mask);
    void popMask();

private:
    [[nodiscard]] PaintQuad quadFor(const Rectangle& local, Color color, float alpha) const;

    Painter& _painter;
    GraphicsDevice* _device;
    FontEngine* _fonts;
    Matrix _matrix;
    float _alpha = 1.0f;
    float _textScale = 1.0f;
    ColorTransform _colorTransform;
    std::vector<Rectangle> _clips;
};

}  // namespace engine
