#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Storage.h"

namespace engine {

/// The XDG_PICTURES_DIR line of a user-dirs.dirs file (`XDG_PICTURES_DIR="$HOME/Pictures"`),
/// with a leading $HOME put for `home`; nothing when the file names no pictures folder, names
/// a relative one, or says the home folder itself (which xdg-user-dirs means as "not set").
[[nodiscard]] std::optional<std::filesystem::path> picturesDirFromUserDirs(std::string_view text, std::string_view home);

/// The desktop user's pictures folder: $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config), else
/// ~/Pictures; nothing without a home folder.
[[nodiscard]] std::optional<std::filesystem::path> picturesFolder(const EnvironmentLookup& env);

/// The pictures directly inside `folder` (PNG, JPEG, BMP, WebP by their name's ending, any
/// case), by name, at most `most`; hidden files are left out. Empty when the folder cannot be read.
[[nodiscard]] std::vector<std::filesystem::path> listPictures(const std::filesystem::path& folder, std::size_t most);

}  // namespace engine
