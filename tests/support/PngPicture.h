#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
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

/// A file `name` in a folder of this process named after `folder` in the temporary folder, made
/// if need be, with no file left there before: a picture read from it was written by this test,
/// not by an earlier one nor by the same test running at the same time in another build.
inline std::filesystem::path freshFile(const std::string& folder, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / name);
    return dir / name;
}

/// Pixels that differ between two pictures inside the box [left, right) × [top, bottom), given in
/// units of `scale` pixels (stage points of a window `scale` times the stage) and cut to what both
/// pictures hold.
inline int changedIn(const Picture& a, const Picture& b, int left, int top, int right, int bottom, int scale = 1) {
    const int x0 = std::max(left * scale, 0);
    const int y0 = std::max(top * scale, 0);
    const int x1 = std::min({right * scale, a.width, b.width});
    const int y1 = std::min({bottom * scale, a.height, b.height});
    int changed = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
    }
    return changed;
}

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
