#include "engine/sound/SoundLength.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <istream>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kOggPageHeader = 27;
// The last Ogg page (header, 255 lacing values, up to 255 × 255 body bytes) starts this close to the end.
constexpr std::streamoff kOggMaxPage = kOggPageHeader + 255 + 255 * 255;

std::uint64_t littleEndian(const char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

std::streamoff streamSize(std::istream& in) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    return size;
}

/// RIFF/WAVE: walks the chunks for the byte rate ("fmt ") and the sample bytes ("data"); a data
/// size past the end of the file (as streaming writers leave it) counts what is there.
std::optional<double> wavLength(std::istream& in, std::streamoff size) {
    std::array<char, 12> riff{};
    if (!in.read(riff.data(), riff.size()) || std::string_view(riff.data() + 8, 4) != "WAVE") return std::nullopt;
    std::uint64_t byteRate = 0;
    std::array<char, 8> chunk{};
    while (in.read(chunk.data(), chunk.size())) {
        const std::string_view id(chunk.data(), 4);
        const auto chunkSize = static_cast<std::streamoff>(littleEndian(chunk.data() + 4, 4));
        const std::streamoff start = in.tellg();
        if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            return static_cast<double>(std::min(chunkSize, size - start)) / static_cast<double>(byteRate);
        }
        if (id == "fmt ") {
            std::array<char, 16> format{};
            if (chunkSize < 16 || !in.read(format.data(), format.size())) return std::nullopt;
            byteRate = littleEndian(format.data() + 8, 4);
        }
        const std::streamoff next = start + chunkSize + (chunkSize & 1);  // chunks are word-aligned
        if (next >= size) return std::nullopt;
        in.seekg(next);
    }
    return std::nullopt;
}

/// Ogg Vorbis: the sample rate from the identification packet on the first page, the sample
/// count from the granule position of the page that ends the file.
std::optional<double> oggLength(std::istream& in, std::streamoff size) {
    std::array<char, kOggPageHeader + 255 + 16> first{};
    in.read(first.data(), first.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got < kOggPageHeader) return std::nullopt;
    const std::size_t packet = kOggPageHeader + static_cast<std::uint8_t>(first[26]);
    if (packet + 16 > got || std::string_view(first.data() + packet, 7) != "\x01vorbis") return std::nullopt;
    const std::uint64_t rate = littleEndian(first.data() + packet + 12, 4);
    if (rate == 0) return std::nullopt;

    in.clear();
    const std::streamoff from = std::max<std::streamoff>(0, size - kOggMaxPage);
    std::vector<char> tail(static_cast<std::size_t>(size - from));
    in.seekg(from);
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return std::nullopt;
    const std::string_view bytes(tail.data(), tail.size());
    // The last page is the capture pattern whose header and body reach exactly to the end.
    for (std::size_t at = bytes.rfind("OggS"); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : bytes.rfind("OggS", at - 1)) {
        if (at + kOggPageHeader > bytes.size()) continue;
        const std::size_t segments = static_cast<std::uint8_t>(bytes[at + 26]);
        if (at + kOggPageHeader + segments > bytes.size()) continue;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += static_cast<std::uint8_t>(bytes[at + kOggPageHeader + i]);
        if (at + kOggPageHeader + segments + body != bytes.size()) continue;
        const std::uint64_t samples = littleEndian(tail.data() + at + 6, 8);
        if (samples == ~std::uint64_t{0}) return std::nullopt;  // no packet ends on it
        return static_cast<double>(samples) / static_cast<double>(rate);
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> soundFileLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return soundLength(in);
}

std::optional<double> soundLength(std::istream& in) {
    const std::streamoff size = streamSize(in);
    std::array<char, 4> magic{};
    if (size < 0 || !in.read(magic.data(), magic.size())) return std::nullopt;
    const std::string_view head(magic.data(), magic.size());
    in.seekg(0);
    if (head == "RIFF") return wavLength(in, size);
    if (head == "OggS") return oggLength(in, size);
    return std::nullopt;
}

}  // namespace engine
