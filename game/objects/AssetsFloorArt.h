#pragma once

#include <memory>

#include "engine/skeleton/Factory.h"
#include "game/objects/FloorArt.h"

namespace petalia {

/// The floor's art from the game's asset registry: the game and background atlases, and the
/// character skeletons built from the shipped skeleton data and character atlas.
class AssetsFloorArt final : public FloorArt {
public:
    AssetsFloorArt();

    [[nodiscard]] std::shared_ptr<engine::Texture> picture(std::string_view name) const override;
    [[nodiscard]] std::vector<std::shared_ptr<engine::Texture>> frames(std::string_view prefix) const override;
    [[nodiscard]] std::shared_ptr<engine::Texture> background(std::string_view name) const override;
    [[nodiscard]] std::unique_ptr<engine::skeleton::Armature> armature(std::string_view name) const override;

private:
    engine::skeleton::Factory _characters;
    bool _hasCharacters = false;
};

}  // namespace petalia
