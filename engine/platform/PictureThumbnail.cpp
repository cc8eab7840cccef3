#include "engine/platform/PictureThumbnail.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : _bytes(bytes) {}
    [[nodiscard]] std::size_t size() const { return _bytes.size(); }
    [[nodiscard]] bool startsWith(std::size_t at, std::string_view text) const {
        return at <= _bytes.size() && _bytes.substr(at).starts_with(text);
    }
    [[nodiscard]] std::uint32_t byte(std::size_t at) const { return static_cast<unsigned char>(_bytes[at]); }
    // Callers check that `at + 1` (`at + 3`) lies inside first.
    [[nodiscard]] std::uint32_t big16(std::size_t at) const { return byte(at) << 8 | byte(at + 1); }
    [[nodiscard]] std::uint32_t little16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
    [[nodiscard]] std::uint32_t big32(std::size_t at) const { return big16(at) << 16 | big16(at + 2); }
    [[nodiscard]] std::uint32_t little32(std::size_t at) const { return little16(at) | little16(at + 2) << 16; }
    [[nodiscard]] std::uint32_t little24(std::size_t at) const { return little16(at) | byte(at + 2) << 16; }

private:
    std::string_view _bytes;
};

// A side past int's range is told as its largest: too large, rather than unknown.
std::optional<PictureSize> sized(PictureFormat format, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    constexpr std::uint32_t kMostSide = INT32_MAX;
    return PictureSize{format, static_cast<int>(std::min(width, kMostSide)), static_cast<int>(std::min(height, kMostSide))};
}

std::optional<PictureSize> jpegSize(const Bytes& in) {
    std::size_t at = 2;
    while (at + 1 < in.size()) {
        if (in.byte(at) != 0xFF) return std::nullopt;
        const std::uint32_t marker = in.byte(at + 1);
        at += 2;
        if (marker == 0xFF) {  // fill byte before a marker
            --at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // markers without a length
        if (marker == 0xD9 || marker == 0xDA || at + 1 >= in.size()) return std::nullopt;  // no frame before the scan
        const std::uint32_t length = in.big16(at);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 6 >= in.size()) return std::nullopt;
            return sized(PictureFormat::Jpeg, in.big16(at + 5), in.big16(at + 3));
        }
        at += length;
    }
    return std::nullopt;
}

// Decoders make the first frame as large as its own descriptor says, which may exceed the
// screen the header states: the size is what covers both.
std::optional<PictureSize> gifSize(const Bytes& in) {
    if (in.size() < 13) return std::nullopt;
    std::size_t at = 13;
    if ((in.byte(10) & 0x80) != 0) at += std::size_t{3} << ((in.byte(10) & 0x07) + 1);  // the global colours
    while (at < in.size()) {
        const std::uint32_t block = in.byte(at);
        if (block == 0x2C) {  // the first frame's descriptor
            if (at + 8 >= in.size()) return std::nullopt;
            return sized(PictureFormat::Gif, std::max(in.little16(6), in.little16(at + 1) + in.little16(at + 5)),
                         std::max(in.little16(8), in.little16(at + 3) + in.little16(at + 7)));
        }
        if (block != 0x21 || at + 2 >= in.size()) return std::nullopt;  // no frame
        at += 2;  // an extension and its label, then its data blocks up to an empty one
        while (at < in.size() && in.byte(at) != 0) at += in.byte(at) + 1;
        ++at;
    }
    return std::nullopt;
}

std::optional<PictureSize> bmpSize(const Bytes& in) {
    if (in.size() < 26) return std::nullopt;
    if (in.little32(14) == 12) return sized(PictureFormat::Bmp, in.little16(18), in.little16(20));
    const auto width = static_cast<std::int32_t>(in.little32(18));
    const auto height = static_cast<std::int32_t>(in.little32(22));  // negative: stored top-down
    if (width <= 0 || height == INT32_MIN) return std::nullopt;
    return sized(PictureFormat::Bmp, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height < 0 ? -height : height));
}

std::optional<PictureSize> webpSize(const Bytes& in) {
    if (in.startsWith(12, "VP8 ") && in.size() >= 30 && in.byte(23) == 0x9D && in.byte(24) == 0x01 && in.byte(25) == 0x2A) {
        return sized(PictureFormat::WebP, in.little16(26) & 0x3FFF, in.little16(28) & 0x3FFF);
    }
    if (in.startsWith(12, "VP8L") && in.size() >= 25 && in.byte(20) == 0x2F) {
        const std::uint32_t bits = in.little32(21);
        return sized(PictureFormat::WebP, (bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1);
    }
    if (in.startsWith(12, "VP8X") && in.size() >= 30) {
        return sized(PictureFormat::WebP, in.little24(24) + 1, in.little24(27) + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> readPictureSize(std::string_view bytes) {
    const Bytes in(bytes);
    if (in.startsWith(0, "\x89PNG\r\n\x1A\n")) {
        if (in.size() < 24 || !in.startsWith(12, "IHDR")) return std::nullopt;
        return sized(PictureFormat::Png, in.big32(16), in.big32(20));
    }
    if (in.startsWith(0, "\xFF\xD8")) return jpegSize(in);
    if (in.startsWith(0, "GIF87a") || in.startsWith(0, "GIF89a")) return gifSize(in);
    if (in.startsWith(0, "BM")) return bmpSize(in);
    if (in.startsWith(0, "RIFF") && in.startsWith(8, "WEBP")) return webpSize(in);
    return std::nullopt;
}

PixelImage thumbnailOf(const PixelImage& image, int maxSide) {
    const auto width = static_cast<std::size_t>(std::max(image.width, 0));
    const auto height = static_cast<std::size_t>(std::max(image.height, 0));
    if (image.empty() || maxSide < 1 || image.rgba.size() != width * height * 4) return {};
    const int longer = std::max(image.width, image.height);
    if (longer <= maxSide) return image;
    const double factor = static_cast<double>(maxSide) / longer;
    PixelImage out;
    out.width = std::max(1, static_cast<int>(image.width * factor));
    out.height = std::max(1, static_cast<int>(image.height * factor));
    const auto outWidth = static_cast<std::size_t>(out.width);
    const auto outHeight = static_cast<std::size_t>(out.height);
    out.rgba.resize(outWidth * outHeight * 4);

    // The output column of each source column; the source rows of each output row follow alike.
    std::vector<std::size_t> columnOf(width);
    for (std::size_t x = 0; x < width; ++x) columnOf[x] = x * outWidth / width;
    // Per output column: alpha-weighted red, green, blue, then alpha, then the pixel count.
    std::vector<std::uint64_t> sums(outWidth * 5);
    std::size_t sourceRow = 0;
    for (std::size_t row = 0; row < outHeight; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        const std::size_t endRow = (row + 1) * height / outHeight;
        for (; sourceRow < endRow; ++sourceRow) {
            const std::uint8_t* pixel = image.rgba.data() + sourceRow * width * 4;
            for (std::size_t x = 0; x < width; ++x, pixel += 4) {
                std::uint64_t* sum = sums.data() + columnOf[x] * 5;
                const std::uint64_t alpha = pixel[3];
                sum[0] += pixel[0] * alpha;
                sum[1] += pixel[1] * alpha;
                sum[2] += pixel[2] * alpha;
                sum[3] += alpha;
                sum[4] += 1;
            }
        }
        std::uint8_t* target = out.rgba.data() + row * outWidth * 4;
        for (std::size_t column = 0; column < outWidth; ++column, target += 4) {
            const std::uint64_t* sum = sums.data() + column * 5;
            if (sum[3] == 0) continue;  // wholly transparent: stays 0, 0, 0, 0
            for (int channel = 0; channel < 3; ++channel) {
                target[channel] = static_cast<std::uint8_t>((sum[channel] + sum[3] / 2) / sum[3]);
            }
            target[3] = static_cast<std::uint8_t>((sum[3] + sum[4] / 2) / sum[4]);
        }
    }
    return out;
}

}  // namespace engine
