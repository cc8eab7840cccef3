#include "engine/render/RenderContext.h"

#include "engine/texture/Texture.h"

namespace engine {

RenderContext::RenderContext(Painter& painter, GraphicsDevice* device, FontEngine* fonts)
    : _painter(painter), _device(device), _fonts(fonts) {}

void RenderContext::setState(const State& state) {
    _matrix = state.matrix;
    _alpha = state.alpha;
    _colorTransform = state.colorTransform;
}

PaintQuad RenderContext::quadFor(const Rectangle& local, Color color, float alpha) const {
    PaintQuad quad;
    quad.corners = {_matrix.transformPoint(local.left(), local.top()), _matrix.transformPoint(local.right(), local.top()),
                    _matrix.transformPoint(local.left(), local.bottom()),
                    _matrix.transformPoint(local.right(), local.bottom())};
    quad.color = color;
    quad.alpha = alpha * _alpha;
    quad.colorTransform = _colorTransform;
    return quad;
}

void RenderContext::drawTexture(const Texture& texture, Color tint, const Point* size, bool smoothing) {
    Rectangle local = texture.drawRect();
    if (size != nullptr && texture.width() > 0.0f && texture.height() > 0.0f) {
        // Stretch the picture's whole box (trim offsets included) to the requested size.
        const float sx = size->x / texture.width();
        const float sy = size->y / texture.height();
        local = {local.x * sx, local.y * sy, local.width * sx, local.height * sy};
    }
    PaintQuad quad = quadFor(local, tint, 1.0f);
    quad.uvs = texture.cornerUVs();
    quad.smoothing = smoothing;
    _painter.drawTexturedQuad(texture, quad);
}

void RenderContext::drawRect(const Rectangle& local, Color color, float alpha) {
    _painter.drawColoredQuad(quadFor(local, color, alpha));
}

void RenderContext::pushClip(const Rectangle& local) {
    Rectangle device = _matrix.transformRect(local);
    if (!_clips.empty()) {
        device = device.intersection(_clips.back());
    }
    _clips.push_back(device);
    _painter.pushClipRect(device);
}

void RenderContext::popClip() {
    if (_clips.empty()) {
        return;
    }
    _clips.pop_back();
    _painter.popClipRect();
}

void RenderContext::pushMask(const Texture& mask) {
    PaintQuad quad = quadFor(mask.drawRect(), colors::WHITE, 1.0f);
    quad.uvs = mask.cornerUVs();
    _painter.pushMask(mask, quad);
}

void RenderContext::popMask() {
    _painter.popMask();
}

}  // namespace engine
