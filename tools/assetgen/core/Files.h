#pragma once

#include <filesystem>
#include <string_view>

namespace assetgen {

/// Writes `bytes` to `file` as they are, making its folder first; throws when the file cannot be written.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace assetgen
