#pragma once

#include "engine/texture/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Named pictures on one texture page, described by the Sparrow/Starling XML format:
/// `<TextureAtlas><SubTexture name x y width height [frameX frameY frameWidth frameHeight]
/// [rotated] [pivotX pivotY]/>...`.
class TextureAtlas {
public:
    /// An empty atlas on `page`; fill it with `addRegion` or use `fromXml`.
    explicit TextureAtlas(std::shared_ptr<TextureSource> page);

    /// Parses the description. Returns null and sets `error` for bad XML or a root other
    /// than TextureAtlas. Sub-textures without a name are skipped; bad numbers read as 0.
    [[nodiscard]] static std::unique_ptr<TextureAtlas> fromXml(std::shared_ptr<TextureSource> page,
                                                               std::string_view xml, std::string* error = nullptr);

    /// Adds (or replaces) a named region.
    void addRegion(const std::string& name, Rectangle region, std::optional<Rectangle> frame = std::nullopt,
                   bool rotated = false, std::optional<Point> pivot = std::nullopt);

    /// The picture called `name`, or null (reported as a missing name, see `reportMissingName`).
    [[nodiscard]] std::shared_ptr<Texture> getTexture(std::string_view name) const;
    /// The same without reporting a miss: for probing whether the atlas has it.
    [[nodiscard]] std::shared_ptr<Texture> findTexture(std::string_view name) const;
    /// Every picture whose name starts with `prefix`, sorted by name case-insensitively; none
    /// is reported as a missing clip prefix.
    [[nodiscard]] std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    /// How the atlas is called in log lines: its page's name, else its image path.
    [[nodiscard]] std::string label() const;
    /// The names starting with `prefix`, sorted case-insensitively.
    [[nodiscard]] std::vector<std::string> getNames(std::string_view prefix = {}) const;

    [[nodiscard]] const std::shared_ptr<TextureSource>& page() const { return _page; }
    /// The image file named by the description's imagePath attribute.
    [[nodiscard]] const std::string& imagePath() const { return _imagePath; }

private:
    std::shared_ptr<TextureSource> _page;
    std::string _imagePath;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

}  // namespace engine
