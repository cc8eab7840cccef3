#include "game/objects/AssetsFloorArt.h"

#include "engine/platform/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/texture/TextureAtlas.h"
#include "game/Assets.h"
#include "game/app/Runtime.h"

namespace petalia {

AssetsFloorArt::AssetsFloorArt() {
    const auto skeleton = Assets::create("SkeletonJSONData");
    const auto atlas = Assets::create("TextureJSONData");
    const auto pagePath = Assets::pathOf("TextureData");
    std::shared_ptr<engine::TextureSource> page;
    if (pagePath) page = runtime().graphics.loadImage(pagePath->string());
    if (!skeleton || !atlas || page == nullptr) {
        engine::debugLog("the character skeletons are missing; walkers will not be drawn");
        return;
    }
    const auto parsed = _characters.parseSkeletonData(*skeleton, "char");
    const auto pictures = _characters.parseTextureAtlasData(*atlas, page, "char");
    if (!parsed || !pictures) {
        engine::debugLog("the character skeletons cannot be read: " + parsed.error + pictures.error);
        return;
    }
    _hasCharacters = true;
}

std::shared_ptr<engine::Texture> AssetsFloorArt::picture(std::string_view name) const {
    return Assets::getAtlas().getTexture(name);
}

std::vector<std::shared_ptr<engine::Texture>> AssetsFloorArt::frames(std::string_view prefix) const {
    return clipFrames(Assets::getAtlas(), prefix);
}

std::shared_ptr<engine::Texture> AssetsFloorArt::background(std::string_view name) const {
    return Assets::getBg().getTexture(name);
}

std::unique_ptr<engine::skeleton::Armature> AssetsFloorArt::armature(std::string_view name) const {
    if (!_hasCharacters) return nullptr;
    return _characters.buildArmature(name, "char");
}

}  // namespace petalia
