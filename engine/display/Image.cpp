/*
 * Draws a texture stretched over a box whose size is stored separately, so changing the texture
 * leaves layout and bounds alone.
 */
#include "engine/display/Image.h"

#include "engine/render/RenderContext.h"

namespace engine {

Image::Image(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {
    readjustSize();
    // Applied only on construction; a later setTexture() keeps the present pivot.
    if (_texture && _texture->pivot()) {
        setPivot(_texture->pivot()->x, _texture->pivot()->y);
    }
}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
}

void Image::readjustSize() {
    // Without a texture the size becomes (0, 0).
    _size = _texture ? Point{_texture->width(), _texture->height()} : Point{};
}

void Image::setSmoothing(bool smoothing) {
    _smoothing = smoothing;
    if (_texture && _texture->source()) {
        // The flag belongs to the source, which other textures may share.
        _texture->source()->setSmoothing(smoothing);
    }
}

Rectangle Image::getBounds(const DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformRect({0.0f, 0.0f, _size.x, _size.y});
}

void Image::render(RenderContext& context) {
    if (_texture && _texture->source()) {
        context.drawTexture(*_texture, _color, &_size, _smoothing);
    }
}

}  // namespace engine
