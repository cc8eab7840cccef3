#include "game/util/KestoUtil.h"

#include <cmath>
#include <cstdint>

#include "engine/platform/Utf8.h"

namespace petalia {
namespace {

bool isNicknameUnit(std::uint32_t unit) {
    return (unit >= 0xAC00 && unit <= 0xD7A3)     // Hangul syllables
           || (unit >= 0x3131 && unit <= 0x318E)  // Hangul compatibility letters
           || (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9');
}

// Decodes the code point at `at` of well-formed UTF-8 and moves `at` past it.
std::uint32_t decodeAt(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t point = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    for (int i = 1; i < length; ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3Fu);
    }
    at += static_cast<std::size_t>(length);
    return point;
}

}  // namespace

int KestoUtil::h_check(std::string_view utf8Text) {
    if (utf8Text.empty() || !engine::isValidUtf8(utf8Text)) return NICK_BAD;
    for (std::size_t at = 0; at < utf8Text.size();) {
        // A code point past U+FFFF takes two UTF-16 units, both surrogates, which never pass.
        const std::uint32_t point = decodeAt(utf8Text, at);
        if (point > 0xFFFF || !isNicknameUnit(point)) return NICK_BAD;
    }
    return NICK_OK;
}

int KestoUtil::getDistant(double x1, double y1, double x2, double y2) {
    return static_cast<int>(std::floor(std::hypot(x2 - x1, y2 - y1)));
}

}  // namespace petalia
