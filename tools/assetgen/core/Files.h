#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace assetgen {

/// Writes `bytes` to `file` as they are, making its folder first; throws when the file cannot be written.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
/// The whole file, or an empty string when it cannot be read.
std::string readFile(const std::filesystem::path& file);

}  // namespace assetgen
