#include "game/objects/FloorArt.h"

#include <cctype>

#include "engine/skeleton/Factory.h"
#include "engine/texture/TextureAtlas.h"

namespace petalia {

namespace {
constexpr std::size_t kFrameDigits = 4;

bool isFrameName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kFrameDigits || name.substr(0, prefix.size()) != prefix) return false;
    for (const char c : name.substr(prefix.size())) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}
}  // namespace

std::vector<std::shared_ptr<engine::Texture>> clipFrames(const engine::TextureAtlas& atlas, std::string_view prefix) {
    std::vector<std::shared_ptr<engine::Texture>> frames;
    for (const std::string& name : atlas.getNames(prefix)) {
        if (isFrameName(name, prefix)) frames.push_back(atlas.getTexture(name));
    }
    return frames;
}

AtlasFloorArt::AtlasFloorArt(const engine::TextureAtlas* game, const engine::TextureAtlas* backgrounds,
                             const engine::skeleton::Factory* characters)
    : _game(game), _backgrounds(backgrounds), _characters(characters) {}

std::shared_ptr<engine::Texture> AtlasFloorArt::picture(std::string_view name) const {
    return _game != nullptr ? _game->getTexture(name) : nullptr;
}

std::vector<std::shared_ptr<engine::Texture>> AtlasFloorArt::frames(std::string_view prefix) const {
    return _game != nullptr ? clipFrames(*_game, prefix) : std::vector<std::shared_ptr<engine::Texture>>{};
}

std::shared_ptr<engine::Texture> AtlasFloorArt::background(std::string_view name) const {
    return _backgrounds != nullptr ? _backgrounds->getTexture(name) : nullptr;
}

std::unique_ptr<engine::skeleton::Armature> AtlasFloorArt::armature(std::string_view name) const {
    return _characters != nullptr ? _characters->buildArmature(name, "char") : nullptr;
}

}  // namespace petalia
