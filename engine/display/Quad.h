#pragma once

#include "engine/display/DisplayObject.h"

namespace engine {

/// A filled rectangle of width × height points with its top-left at (0, 0).
class Quad : public DisplayObject {
public:
    Quad(float width, float height, Color color = colors::WHITE);

    [[nodiscard]] Color color() const { return _color; }
    void setColor(Color color) { _color = color; }
    /// Resizes the rectangle itself (unlike `setWidth`, which scales).
    void setSize(float width, float height);
    [[nodiscard]] float quadWidth() const { return _width; }
    [[nodiscard]] float quadHeight() const { return _height; }

    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderContext& context) override;

private:
    float _width;
    float _height;
    Color _color;
};

}  // namespace engine
