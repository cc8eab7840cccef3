#include "engine/backend/sdl/ScaledJpeg.h"
#include "engine/backend/sdl/SdlPlatformServices.h"
#include "engine/platform/PictureThumbnail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::string_literals;

/// Black and white pixels in turn: the detail a thumbnail must average rather than sample.
PixelImage checkerboard(int width, int height) {
    PixelImage image = PixelImage::filled(width, height, 0x000000FF);
    for (int y = 0; y < height; ++y) {
        for (int x = (y % 2); x < width; x += 2) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] = 0xFF;
        }
    }
    return image;
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values) out.push_back(static_cast<char>(value));
    return out;
}

TEST(PictureSize, ReadsEachFormatsHeaderAndRefusesCutOrEmptyOnes) {
    SdlImageCodec codec;
    const std::string png = *codec.encodePng(PixelImage::filled(300, 100, 0xFF0000FF));
    const std::string jpeg = *codec.encodeJpeg(PixelImage::filled(90, 270, 0xFF0000FF), 80);
    const std::string bmpHeader = "BM" + std::string(12, '\0') + bytes({40, 0, 0, 0, 0x40, 0x01, 0, 0, 0x38, 0xFF, 0xFF, 0xFF});
    struct Case {
        const char* what;
        std::string data;
        std::optional<PictureFormat> format;
        int width = 0, height = 0;
    };
    const std::vector<Case> cases = {
        {"png", png, PictureFormat::Png, 300, 100},
        {"jpeg", jpeg, PictureFormat::Jpeg, 90, 270},
        {"jpeg with fill bytes and a comment before its frame",
         bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xFE, 0, 4, 'h', 'i', 0xFF, 0xC2, 0, 11, 8, 0, 20, 0, 30, 3}), PictureFormat::Jpeg,
         30, 20},
        {"gif", "GIF89a" + bytes({0x10, 0x01, 0x20, 0, 0x80, 0, 0}) + std::string(6, '\x7F') +
                    bytes({0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0x10, 0x01, 0x20, 0, 0}),
         PictureFormat::Gif, 272, 32},
        {"gif whose first frame outgrows its screen", "GIF87a" + bytes({16, 0, 16, 0, 0, 0, 0, 0x2C, 0, 0, 4, 0, 0x29, 0xFF, 0xFF, 0xFF, 0}),
         PictureFormat::Gif, 65321, 65539},
        {"png claiming sides past int's range", png.substr(0, 16) + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0}) + png.substr(24),
         PictureFormat::Png, INT32_MAX, INT32_MAX},
        {"gif without a frame", "GIF89a" + bytes({0x10, 0x01, 0x20, 0, 0, 0, 0, 0x3B}), std::nullopt},
        {"bmp stored top-down", bmpHeader, PictureFormat::Bmp, 320, 200},
        {"bmp core header", "BM" + std::string(12, '\0') + bytes({12, 0, 0, 0, 7, 0, 9, 0, 1, 0, 24, 0}), PictureFormat::Bmp, 7, 9},
        {"webp lossy", "RIFF\0\0\0\0WEBPVP8 "s + std::string(7, '\0') + bytes({0x9D, 0x01, 0x2A, 0x40, 0x01, 0xF0, 0}),
         PictureFormat::WebP, 320, 240},
        {"webp lossless", "RIFF\0\0\0\0WEBPVP8L"s + std::string(4, '\0') + bytes({0x2F, 0x3F, 0xC0, 0x3B, 0}),
         PictureFormat::WebP, 64, 240},
        {"webp extended", "RIFF\0\0\0\0WEBPVP8X"s + std::string(8, '\0') + bytes({0xFF, 0x03, 0, 0x1F, 0, 0}),
         PictureFormat::WebP, 1024, 32},
        {"png cut in its header", png.substr(0, 20), std::nullopt},
        {"png of no width", png.substr(0, 16) + std::string(4, '\0') + png.substr(20), std::nullopt},
        {"jpeg whose scan comes before any frame", bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 2}), std::nullopt},
        {"jpeg cut in a segment's length", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0}), std::nullopt},
        {"jpeg frame of no height", bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 0, 0, 30}), std::nullopt},
        {"bmp of the most negative height", bmpHeader.substr(0, 22) + bytes({0, 0, 0, 0x80}), std::nullopt},
        {"text", "not a picture at all", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto size = readPictureSize(c.data);
        ASSERT_EQ(size.has_value(), c.format.has_value()) << c.what;
        if (!size) continue;
        EXPECT_EQ(size->format, *c.format) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
}

TEST(Thumbnail, AveragesWhatEachPixelCoversKeepsTheProportionsAndNeverEnlarges) {
    // A fine checkerboard becomes an even grey, not black or white as sampling would make it.
    const PixelImage grey = thumbnailOf(checkerboard(300, 100), 30);
    ASSERT_EQ(grey.width, 30);
    ASSERT_EQ(grey.height, 10);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) EXPECT_NEAR(static_cast<int>(grey.pixel(x, y) >> 24), 128, 2) << x << "," << y;
    }
    // Transparent pixels darken nothing: the colour is weighted by alpha.
    PixelImage halfClear = PixelImage::filled(4, 4, 0xFF8000FF);
    for (std::size_t at = 3; at < halfClear.rgba.size(); at += 8) halfClear.rgba[at] = 0;
    EXPECT_EQ(thumbnailOf(halfClear, 2).pixel(0, 0), 0xFF800080U);
    EXPECT_EQ(thumbnailOf(PixelImage::filled(40, 30, 0), 64).width, 40);
    EXPECT_EQ(thumbnailOf(PixelImage::filled(1000, 3, 0), 100).height, 1);
    EXPECT_TRUE(thumbnailOf(PixelImage::filled(10, 10, 0), 0).empty());
    PixelImage lying = PixelImage::filled(10, 10, 0);
    lying.rgba.resize(10);
    EXPECT_TRUE(thumbnailOf(lying, 5).empty()) << "pixels that do not match the size";
}

TEST(ScaledJpeg, DecodesAtTheSmallestEighthThatStillCoversTheSideAskedFor) {
    SdlImageCodec codec;
    const std::string photo = *codec.encodeJpeg(checkerboard(1600, 1200), 85);
    struct Case {
        int least;
        int width, height;
    };
    for (const Case& c : std::vector<Case>{{200, 200, 150}, {201, 400, 300}, {1000, 1000, 750}, {5000, 1600, 1200}}) {
        const auto decoded = decodeScaledJpeg(photo, c.least, 1U << 24, 64U << 20);
        ASSERT_TRUE(decoded.has_value()) << c.least;
        EXPECT_EQ(decoded->width, c.width) << c.least;
        EXPECT_EQ(decoded->height, c.height) << c.least;
        EXPECT_EQ(decoded->rgba.size(), static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 4);
    }
    EXPECT_FALSE(decodeScaledJpeg(photo, 200, 1600 * 1199, 64U << 20).has_value()) << "more pixels than allowed";
    EXPECT_FALSE(decodeScaledJpeg(photo.substr(0, 2) + "garbage after the start", 200, 1U << 24, 64U << 20).has_value());
    // A photo cut short still shows what it has.
    const auto cut = decodeScaledJpeg(photo.substr(0, photo.size() / 2), 200, 1U << 24, 64U << 20);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->width, 200);
}

TEST(SdlImageCodec, MakesThumbnailsOfEachFormatWithinTheSideAndRefusesDamagedOnes) {
    SdlImageCodec codec;
    const std::string png = *codec.encodePng(PixelImage::filled(300, 100, 0x00FF00FF));
    const std::string jpeg = *codec.encodeJpeg(PixelImage::filled(90, 270, 0x00FF00FF), 80);
    const auto fromPng = codec.decodeThumbnail(png, 64);
    ASSERT_TRUE(fromPng.has_value());
    EXPECT_EQ(fromPng->width, 64);
    EXPECT_EQ(fromPng->height, 21);
    const auto fromJpeg = codec.decodeThumbnail(jpeg, 64);
    ASSERT_TRUE(fromJpeg.has_value());
    EXPECT_EQ(fromJpeg->width, 21);
    EXPECT_EQ(fromJpeg->height, 64);
    EXPECT_GT(fromJpeg->pixel(10, 32) >> 16 & 0xFF, 0xE0U) << "still green";
    EXPECT_FALSE(codec.decodeThumbnail(png.substr(0, png.size() / 2), 64).has_value()) << "a PNG cut short";
    EXPECT_FALSE(codec.decodeThumbnail("GIF89a\x10\x01\x20\x00 and then nothing", 64).has_value());
    EXPECT_FALSE(codec.decodeThumbnail(png, 0).has_value());
    // A header claiming a huge picture is refused before the decoder allocates it (the decoder
    // would take the frame's 65321 x 65535 at its word).
    const std::string hugeFrame = "GIF87a" + bytes({16, 0, 16, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0x29, 0xFF, 0xFF, 0xFF, 0}) +
                                  bytes({2, 2, 0x44, 0x01, 0, 0x3B});
    EXPECT_FALSE(codec.decode(hugeFrame).has_value());
    EXPECT_FALSE(codec.decodeThumbnail(hugeFrame, 64).has_value());
    // A GIF whose frame's data runs past its block: SDL_image's reader crashes on it.
    const std::string damagedFrame = "GIF89a" + bytes({0x0C, 0, 8, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x21, 0xF9, 4, 1,
                                                       0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0x0C, 0, 8, 0, 0, 2, 0x0B, 0x84,
                                                       0x8F, 0xA9, 0xCB, 0xEA, 0}) +
                                     std::string(61, 'W') + ";@";
    EXPECT_FALSE(codec.decode(damagedFrame).has_value());
    EXPECT_FALSE(codec.decodeThumbnail(damagedFrame, 64).has_value());
    // Only the reader of the format the header names: not SVG, even behind a WebP's header.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";
    EXPECT_FALSE(codec.decode(svg).has_value());
    EXPECT_FALSE(codec.decode("RIFF<svgWEBPVP8L\x0D\0\0\0\x2F\x0B\xC0\x01\x04\x07\x10\x11\x11\x88\x88\xFE\x07\0"s).has_value());
}

}  // namespace
}  // namespace engine
