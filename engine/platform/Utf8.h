#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
[[nodiscard]] bool isValidUtf8(std::string_view text);

/// The number of code points in well-formed UTF-8 text.
[[nodiscard]] std::size_t utf8Length(std::string_view text);

/// The longest prefix of `text` that holds at most `maxCodePoints` code points; never splits one.
[[nodiscard]] std::string_view utf8Prefix(std::string_view text, std::size_t maxCodePoints);

/// `text` without its last code point (empty stays empty).
[[nodiscard]] std::string_view utf8DropLast(std::string_view text);

/// Well-formed UTF-8 made from `text`: every ill-formed sequence becomes U+FFFD.
[[nodiscard]] std::string utf8Sanitized(std::string_view text);

}  // namespace engine
