#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetManager;
class Texture;
class TextureAtlas;
class TextureSource;
}  // namespace engine

namespace petalia {

/// The registry of the game's pictures: turns the shipped bitmaps and atlases into textures on
/// first use and hands out the same objects afterwards. Reads its files from the runtime's
/// asset folder through its graphics device; `dispose` forgets everything (a new runtime).
class Assets {
public:
    /// The bytes of the resource `name` (the JSON data, the consent texts), or empty when the
    /// name is unknown or the file cannot be read.
    [[nodiscard]] static std::optional<std::string> create(std::string_view name);
    /// The full path of the resource `name`, or empty for an unknown name.
    [[nodiscard]] static std::optional<std::filesystem::path> pathOf(std::string_view name);

    /// The bitmap `name` ("logo", "Bgmask", "exitBg0005", ...), loaded once; null (and one log
    /// line) when it is missing.
    [[nodiscard]] static std::shared_ptr<engine::TextureSource> getBitmap(std::string_view name);
    /// The bitmap `name` as a texture, made once.
    [[nodiscard]] static std::shared_ptr<engine::Texture> getTexture(std::string_view name);

    /// The game, popup, background and cross-promotion atlases, each built once. The first three
    /// are registered in `sAssets` as "atlas", "popup" and "bg". An atlas whose files are missing
    /// is empty (and logged), so every lookup in it fails loudly instead of crashing.
    [[nodiscard]] static engine::TextureAtlas& getAtlas();
    [[nodiscard]] static engine::TextureAtlas& getPopup();
    [[nodiscard]] static engine::TextureAtlas& getBg();
    [[nodiscard]] static engine::TextureAtlas& getAdfree();
    [[nodiscard]] static engine::AssetManager& sAssets();

    /// One picture of an atlas; logs the name when it resolves to nothing.
    [[nodiscard]] static std::shared_ptr<engine::Texture> picture(const engine::TextureAtlas& atlas,
                                                                  std::string_view name);
    /// Every frame `prefix` + four digits of an atlas, in name order; logs when there is none.
    [[nodiscard]] static std::vector<std::shared_ptr<engine::Texture>> frames(const engine::TextureAtlas& atlas,
                                                                              std::string_view prefix);

    /// 1 or 2. Setting it drops every cached texture and stores 1 below 1.5, 2 otherwise.
    [[nodiscard]] static int contentScaleFactor();
    static void setContentScaleFactor(double factor);

    /// Forgets every texture, bitmap and atlas.
    static void dispose();
};

}  // namespace petalia
