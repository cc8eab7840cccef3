#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

/// A PNG file's pixels as 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    [[nodiscard]] std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
    /// How many pixels of the box differ from `background`.
    [[nodiscard]] int inkIn(int left, int top, int right, int bottom, std::uint32_t background) const {
        int ink = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) ink += at(x, y) != background ? 1 : 0;
        }
        return ink;
    }
};

/// Reads a picture file; one that cannot be read gives an empty picture.
inline Picture readPicture(const std::filesystem::path& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            picture.rgb.push_back((std::uint32_t{row[x * 4]} << 16) | (std::uint32_t{row[x * 4 + 1]} << 8) | row[x * 4 + 2]);
        }
    }
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace testsupport
