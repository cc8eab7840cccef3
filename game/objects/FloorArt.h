#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/Armature.h"
#include "engine/texture/Texture.h"

namespace engine {
class TextureAtlas;
namespace skeleton {
class Factory;
}
}  // namespace engine

namespace petalia {

/// Where the shop floor takes its pictures and skeletons from. Every answer may be empty (no
/// picture, no frames, no armature): the floor then still works, it just draws nothing there.
class FloorArt {
public:
    virtual ~FloorArt() = default;
    /// One picture of the game atlas by its full name ("tPoint0000").
    [[nodiscard]] virtual std::shared_ptr<engine::Texture> picture(std::string_view name) const = 0;
    /// The frames `prefix` + four digits of the game atlas, in name order.
    [[nodiscard]] virtual std::vector<std::shared_ptr<engine::Texture>> frames(std::string_view prefix) const = 0;
    /// One picture of the background atlas ("game10000").
    [[nodiscard]] virtual std::shared_ptr<engine::Texture> background(std::string_view name) const = 0;
    /// A new character skeleton of the "char" data, its default animation started.
    [[nodiscard]] virtual std::unique_ptr<engine::skeleton::Armature> armature(std::string_view name) const = 0;
};

/// Art read from loaded atlases and a skeleton factory, any of which may be missing.
class AtlasFloorArt final : public FloorArt {
public:
    AtlasFloorArt(const engine::TextureAtlas* game, const engine::TextureAtlas* backgrounds,
                  const engine::skeleton::Factory* characters);

    [[nodiscard]] std::shared_ptr<engine::Texture> picture(std::string_view name) const override;
    [[nodiscard]] std::vector<std::shared_ptr<engine::Texture>> frames(std::string_view prefix) const override;
    [[nodiscard]] std::shared_ptr<engine::Texture> background(std::string_view name) const override;
    [[nodiscard]] std::unique_ptr<engine::skeleton::Armature> armature(std::string_view name) const override;

private:
    const engine::TextureAtlas* _game;
    const engine::TextureAtlas* _backgrounds;
    const engine::skeleton::Factory* _characters;
};

/// The frames of `atlas` named exactly `prefix` followed by four digits, in name order (a
/// plain prefix match would also take "phoneAni0000" for "phone").
[[nodiscard]] std::vector<std::shared_ptr<engine::Texture>> clipFrames(const engine::TextureAtlas& atlas,
                                                                       std::string_view prefix);

}  // namespace petalia
