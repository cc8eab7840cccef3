#include "engine/platform/PixelImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelImage PixelImage::filled(int width, int height, std::uint32_t rgbaColor) {
    PixelImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = static_cast<std::uint8_t>(rgbaColor >> 24);
        image.rgba[i + 1] = static_cast<std::uint8_t>(rgbaColor >> 16);
        image.rgba[i + 2] = static_cast<std::uint8_t>(rgbaColor >> 8);
        image.rgba[i + 3] = static_cast<std::uint8_t>(rgbaColor);
    }
    return image;
}

std::uint32_t PixelImage::pixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{rgba[at]} << 24) | (std::uint32_t{rgba[at + 1]} << 16) | (std::uint32_t{rgba[at + 2]} << 8) |
           std::uint32_t{rgba[at + 3]};
}

PixelImage PixelImage::scaled(int newWidth, int newHeight) const {
    PixelImage out;
    if (empty() || newWidth <= 0 || newHeight <= 0) return out;
    out.width = newWidth;
    out.height = newHeight;
    out.rgba.resize(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4);
    const auto sample = [&](int x, int y, int c) {
        return static_cast<double>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)]);
    };
    const double sx = static_cast<double>(width) / newWidth;
    const double sy = static_cast<double>(height) / newHeight;
    for (int y = 0; y < newHeight; ++y) {
        // Pixel centres map onto pixel centres, so a flat picture stays flat.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, static_cast<double>(height - 1));
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, height - 1);
        const double wy = fy - y0;
        for (int x = 0; x < newWidth; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, static_cast<double>(width - 1));
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, width - 1);
            const double wx = fx - x0;
            for (int c = 0; c < 4; ++c) {
                const double top = sample(x0, y0, c) * (1 - wx) + sample(x1, y0, c) * wx;
                const double bottom = sample(x0, y1, c) * (1 - wx) + sample(x1, y1, c) * wx;
                out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(newWidth) + static_cast<std::size_t>(x)) * 4 +
                         static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(top * (1 - wy) + bottom * wy));
            }
        }
    }
    return out;
}

PixelImage PixelImage::fittedWithin(int maxSide) const {
    if (empty() || maxSide <= 0) return {};
    const int longer = std::max(width, height);
    if (longer <= maxSide) return *this;
    const double factor = static_cast<double>(maxSide) / longer;
    return scaled(std::max(1, static_cast<int>(width * factor)), std::max(1, static_cast<int>(height * factor)));
}

PixelImage PixelImage::cropped(int x, int y, int w, int h) const {
    const int left = std::clamp(x, 0, width);
    const int top = std::clamp(y, 0, height);
    const int right = std::clamp(x + std::max(0, w), left, width);
    const int bottom = std::clamp(y + std::max(0, h), top, height);
    PixelImage out;
    if (right <= left || bottom <= top) return out;
    out.width = right - left;
    out.height = bottom - top;
    out.rgba.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int row = top; row < bottom; ++row) {
        const auto begin = rgba.begin() + (static_cast<std::ptrdiff_t>(row) * width + left) * 4;
        out.rgba.insert(out.rgba.end(), begin, begin + static_cast<std::ptrdiff_t>(out.width) * 4);
    }
    return out;
}

}  // namespace engine
