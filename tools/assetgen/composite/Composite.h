#pragma once

#include <filesystem>

namespace assetgen::composite {

/// Draws whole screens at 800 × 480 (NAME.png) and 1600 × 960 (NAME@2x.png) into `outDir` from the
/// atlases written to `assetDir` and the cast's skeleton, with every object where the game puts it:
/// the four floors with few and with all objects, the shopkeeper, customers and workers, the
/// heads-up bar, the title screen and the popups. Throws when a picture is missing.
void writeComposites(const std::filesystem::path& assetDir, const std::filesystem::path& outDir);

}  // namespace assetgen::composite
