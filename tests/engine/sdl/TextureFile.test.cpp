// The game's own texture file: what it keeps comes back exactly, and damaged files are refused.
#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/texturefile/TextureFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using engine::TextureFile;

std::vector<std::uint8_t> somePixels(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 5));
    return rgba;
}

TEST(TextureFile, KeepsEveryPixelExactly) {
    const auto rgba = somePixels(37, 5);
    const auto bytes = TextureFile::encode(37, 5, rgba, 9);
    ASSERT_TRUE(bytes);
    const auto file = TextureFile::decode(*bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, 37);
    EXPECT_EQ(file->height, 5);
    EXPECT_EQ(file->rgba, rgba);
    EXPECT_FALSE(TextureFile::encode(37, 5, somePixels(5, 37 + 1), 9));  // the size and the pixels disagree
    EXPECT_FALSE(TextureFile::encode(0, 5, {}, 9));
}

TEST(TextureFile, RefusesDamagedFiles) {
    const std::string good = *TextureFile::encode(8, 4, somePixels(8, 4), 3);
    const auto withSize = [&](std::uint32_t width, std::uint32_t height) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[static_cast<std::size_t>(4 + i)] = static_cast<char>((width >> (8 * i)) & 0xFF);
            bytes[static_cast<std::size_t>(8 + i)] = static_cast<char>((height >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() - 6] = static_cast<char>(flipped[flipped.size() - 6] ^ 0x55);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, TextureFile::HEADER_BYTES)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"bytes after the frame", good + "x"},
        {"another magic", "PNG!" + good.substr(4)},
        {"the header's size differs from the frame's", withSize(4, 8 + 1)},
        {"a side of 0", withSize(0, 4)},
        {"a side past the largest", withSize(TextureFile::MAX_SIDE + 1, 1)},
        {"damaged data", flipped},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(TextureFile::decode(bytes)) << what;
    EXPECT_TRUE(TextureFile::decode(good));
    // The size alone needs a whole, sound header and nothing after it.
    EXPECT_EQ(TextureFile::sizeOf(good.substr(0, TextureFile::HEADER_BYTES)), std::make_pair(8, 4));
    for (const auto& bad : {good.substr(0, TextureFile::HEADER_BYTES - 1), "PNG!" + good.substr(4), withSize(0, 4),
                            withSize(3, TextureFile::MAX_SIDE + 1)}) {
        EXPECT_FALSE(TextureFile::sizeOf(bad));
    }
}

TEST(TextureFile, TheDeviceReadsItAndAPngAlike) {
    const auto dir = std::filesystem::temp_directory_path() / ("texture-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto rgba = somePixels(6, 3);
    std::ofstream(dir / "page.ptex", std::ios::binary) << *TextureFile::encode(6, 3, rgba, 3);
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(engine::sdl::SdlGraphicsDevice::decodeImage((dir / "page.ptex").string(), width, height, read));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(read, rgba);
    std::ofstream(dir / "cut.ptex", std::ios::binary) << TextureFile::encode(6, 3, rgba, 3)->substr(0, 20);
    EXPECT_FALSE(engine::sdl::SdlGraphicsDevice::decodeImage((dir / "cut.ptex").string(), width, height, read));
    std::filesystem::remove_all(dir);
}

}  // namespace
