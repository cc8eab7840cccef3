#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace petalia {

/// Names every resource the game ships with and where the build put it, relative to the asset
/// folder. Resources are looked up by these names only.
class AssetEmbeds_1x {
public:
    /// The file of the resource `name` ("logo", "AtlasTextureGame", "Nanum", ...), or empty for
    /// a name that is not one of them.
    [[nodiscard]] static std::optional<std::string> fileOf(std::string_view name);
};

}  // namespace petalia
