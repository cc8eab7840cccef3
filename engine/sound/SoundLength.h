#pragma once

#include <filesystem>
#include <istream>
#include <optional>

namespace engine {

/// The playing time in seconds of a PCM WAV file (data bytes over the format's byte rate) or an
/// Ogg Vorbis file (the last page's sample position over the sample rate), read from the
/// headers without decoding. Empty for anything else, for a truncated or inconsistent header
/// and for a missing file.
[[nodiscard]] std::optional<double> soundFileLength(const std::filesystem::path& file);
/// The same for a whole file's bytes in a seekable binary stream.
[[nodiscard]] std::optional<double> soundLength(std::istream& in);

}  // namespace engine
