/*
 * Describes a filled rectangle by one local width and height, which serve both drawing and bounds,
 * so the two change together when the size is set.
 */
#include "engine/display/Quad.h"

#include "engine/render/RenderContext.h"

namespace engine {

Quad::Quad(float width, float height, Color color) : _width(width), _height(height), _color(color) {}

void Quad::setSize(float width, float height) {
    _width = width;
    _height = height;
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformRect({0.0f, 0.0f, _width, _height});
}

void Quad::render(RenderContext& context) {
    context.drawRect({0.0f, 0.0f, _width, _height}, _color);
}

}  // namespace engine
