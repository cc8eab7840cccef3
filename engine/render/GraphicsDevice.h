#pragma once

#include "engine/texture/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Makes texture pages. Implemented by each backend (the SDL one decodes PNG files and
/// uploads to the GPU; the headless one only keeps sizes and pixels).
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    /// A new page from RGBA8 pixels (row-major, width · height · 4 bytes). The page keeps the
    /// pixels for `restoreTextures`. Returns nullptr when the size and the pixel count disagree
    /// or the size is not positive.
    [[nodiscard]] virtual std::shared_ptr<TextureSource> createTexture(int width, int height,
                                                                       std::vector<std::uint8_t> rgba,
                                                                       const std::string& name = {}) = 0;
    /// Loads a picture file (PNG); nullptr when it is missing or cannot be decoded.
    [[nodiscard]] virtual std::shared_ptr<TextureSource> loadImage(const std::string& path) = 0;
    /// Rebuilds the GPU object of every live page after the GPU context was lost.
    virtual void restoreTextures() = 0;
    /// A page of `page`'s picture stretched to `width` × `height` pixels as drawing it at that
    /// size would stretch it, for a picture that is drawn at that size again and again (the
    /// stretching is then done once). By default `page` itself, stretched as it is drawn.
    [[nodiscard]] virtual std::shared_ptr<TextureSource> resampled(const std::shared_ptr<TextureSource>& page, int width,
                                                                   int height) {
        (void)width;
        (void)height;
        return page;
    }
};

}  // namespace engine
