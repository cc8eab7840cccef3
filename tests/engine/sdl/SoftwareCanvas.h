#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace engine::sdl::testing {

/// An RGBA surface with SDL's software renderer drawing into it; needs no video driver.
class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height)
        : _surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface),
          _renderer(_surface ? SDL_CreateSoftwareRenderer(_surface.get()) : nullptr, SDL_DestroyRenderer) {}

    [[nodiscard]] SDL_Renderer* renderer() const { return _renderer.get(); }

    void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        SDL_SetRenderDrawColor(renderer(), r, g, b, 255);
        SDL_RenderClear(renderer());
    }

    /// The pixel at (x, y) as 0xRRGGBB.
    [[nodiscard]] std::uint32_t rgbAt(int x, int y) const {
        SDL_RenderFlush(renderer());
        const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
        const std::uint8_t* p = row + x * 4;
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }

    /// A texture of one solid colour, owned by the caller.
    [[nodiscard]] SDL_Texture* solidTexture(int width, int height, std::uint32_t rgb) const {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[static_cast<std::size_t>(width * height * 4)]);
        for (int i = 0; i < width * height; ++i) {
            pixels[static_cast<std::size_t>(i * 4 + 0)] = static_cast<std::uint8_t>(rgb >> 16);
            pixels[static_cast<std::size_t>(i * 4 + 1)] = static_cast<std::uint8_t>(rgb >> 8);
            pixels[static_cast<std::size_t>(i * 4 + 2)] = static_cast<std::uint8_t>(rgb);
            pixels[static_cast<std::size_t>(i * 4 + 3)] = 255;
        }
        SDL_UpdateTexture(texture, nullptr, pixels.get(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> _surface;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer;
};

}  // namespace engine::sdl::testing
