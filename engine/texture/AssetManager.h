#pragma once

#include "engine/texture/TextureAtlas.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Atlases and single textures registered by name. Lookups by picture name search the
/// single textures first, then every atlas in name order. A lookup that finds nothing is
/// reported as a missing name (see `reportMissingName`).
class AssetManager {
public:
    /// Registers (or replaces) an atlas; the manager owns it. Returns it.
    TextureAtlas* addTextureAtlas(const std::string& name, std::unique_ptr<TextureAtlas> atlas);
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
    void removeTextureAtlas(std::string_view name);
    void removeTexture(std::string_view name);

    [[nodiscard]] TextureAtlas* getTextureAtlas(std::string_view name) const;
    /// A picture by name, from the single textures or any atlas; null when none has it.
    [[nodiscard]] std::shared_ptr<Texture> getTexture(std::string_view name) const;
    /// Every picture starting with `prefix` from all sources, sorted case-insensitively.
    [[nodiscard]] std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix) const;
    [[nodiscard]] std::vector<std::string> getTextureNames(std::string_view prefix) const;
    void purge();

private:
    std::map<std::string, std::unique_ptr<TextureAtlas>, std::less<>> _atlases;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

/// Orders names the way atlas frame lists are sorted: case-insensitively, byte by byte.
[[nodiscard]] bool lessCaseInsensitive(std::string_view a, std::string_view b);

}  // namespace engine
