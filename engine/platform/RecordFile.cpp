#include "engine/platform/RecordFile.h"

#include "engine/platform/Utf8.h"

namespace engine {

std::optional<std::string> encodeRecord(std::string_view text) {
    if (text.size() > kMaxRecordBytes || !isValidUtf8(text)) return std::nullopt;
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
    out.push_back(static_cast<char>(text.size() & 0xFF));
    out.append(text);
    return out;
}

std::optional<std::string> decodeRecord(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const auto high = static_cast<unsigned char>(bytes[0]);
    const auto low = static_cast<unsigned char>(bytes[1]);
    const std::size_t count = (static_cast<std::size_t>(high) << 8) | low;
    if (bytes.size() - 2 < count) return std::nullopt;
    const std::string_view text = bytes.substr(2, count);
    if (!isValidUtf8(text)) return std::nullopt;
    return std::string(text);
}

}  // namespace engine
