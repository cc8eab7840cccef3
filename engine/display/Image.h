#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/texture/Texture.h"

namespace engine {

/// Shows a texture at its own size, top-left at (0, 0) (trim offsets included). A texture's
/// atlas pivot, when given, becomes the image's pivot.
class Image : public DisplayObject {
public:
    /// `texture` may be null: the image then is empty and draws nothing.
    explicit Image(std::shared_ptr<Texture> texture);

    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return _texture; }
    /// Changes the picture; the image keeps its size until `readjustSize`.
    void setTexture(std::shared_ptr<Texture> texture);
    /// Sets the image's size to the texture's.
    void readjustSize();

    /// A per-channel multiplier 0xRRGGBB (white = the picture as it is).
    [[nodiscard]] Color color() const { return _color; }
    void setColor(Color color) { _color = color; }
    /// Linear filtering when true; nearest-pixel when false. Sent with every draw of the image;
    /// setting it also sets the flag of the texture's page.
    [[nodiscard]] bool smoothing() const { return _smoothing; }
    void setSmoothing(bool smoothing);

    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderContext& context) override;

protected:
    /// Size of the drawn box in local points.
    [[nodiscard]] Point size() const { return _size; }

private:
    std::shared_ptr<Texture> _texture;
    Point _size;
    Color _color = colors::WHITE;
    bool _smoothing = true;
};

}  // namespace engine
