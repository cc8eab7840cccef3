#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::utf8 {

/// Byte length of the code point starting at `text[pos]` (1 for a malformed or cut sequence,
/// so callers always make progress), 0 at the end.
[[nodiscard]] std::size_t sequenceLength(std::string_view text, std::size_t pos);
/// The code point starting at `text[pos]`; U+FFFD for a malformed sequence.
[[nodiscard]] char32_t decodeAt(std::string_view text, std::size_t pos);

}  // namespace engine::utf8
