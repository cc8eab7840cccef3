#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The largest text a length-prefixed record holds: its byte count is an unsigned 16-bit number.
inline constexpr std::size_t kMaxRecordBytes = 65535;

/// Encodes one length-prefixed UTF-8 record: a 2-byte big-endian byte count, then the bytes
/// (the layout of a Flash-style runtime's writeUTF). Empty when the text is longer than
/// kMaxRecordBytes or is not valid UTF-8: nothing that could not be read back is ever written.
[[nodiscard]] std::optional<std::string> encodeRecord(std::string_view text);

/// Decodes the record at the start of `bytes`. Empty when the count is missing, the bytes are
/// fewer than it announces, or they are not valid UTF-8. Bytes after the record are ignored.
[[nodiscard]] std::optional<std::string> decodeRecord(std::string_view bytes);

}  // namespace engine
