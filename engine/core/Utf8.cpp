/*
 * Splits UTF-8 text into code points: sequenceLength classifies the lead byte and checks that its
 * continuation bytes are present, and decodeAt relies on that length to read them without checking
 * again.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8 {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::size_t expectedLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // Continuation bytes and 0xF8 to 0xFF cannot start a sequence; sequenceLength turns this 0
    // into a length of 1.
    return 0;
}
}  // namespace

std::size_t sequenceLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    const std::size_t length = expectedLength(static_cast<unsigned char>(text[pos]));
    if (length <= 1 || pos + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[pos + i]))) {
            return 1;
        }
    }
    return length;
}

char32_t decodeAt(std::string_view text, std::size_t pos) {
    const std::size_t length = sequenceLength(text, pos);
    if (length == 0) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (length == 1) {
        return lead < 0x80 ? char32_t{lead} : char32_t{0xFFFD};
    }
    // Keeps the low 5, 4 or 3 bits of the lead for lengths 2, 3 and 4. C3 A9 gives 3, then 3 << 6
    // | 0x29 = U+00E9.
    char32_t cp = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    }
    return cp;
}

}  // namespace engine::utf8
