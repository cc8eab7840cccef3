#include "game/Assets.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/texture/AssetManager.h"
#include "engine/texture/TextureAtlas.h"
#include "game/AssetEmbeds_1x.h"
#include "game/app/Runtime.h"

namespace petalia {

namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<engine::TextureSource>, std::less<>> bitmaps;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textures;
    std::unique_ptr<engine::TextureAtlas> adfree;
    engine::AssetManager manager;
    /// The atlases registered in the manager so far, by their name there.
    std::map<std::string, engine::TextureAtlas*, std::less<>> registered;
    int scaleFactor = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

std::shared_ptr<engine::TextureSource> emptyPage() {
    return runtime().graphics.createTexture(1, 1, std::vector<std::uint8_t>(4, 0), "missing");
}

/// Builds an atlas from its picture and description resources; empty when either is missing.
std::unique_ptr<engine::TextureAtlas> buildAtlas(std::string_view pictureName, std::string_view xmlName) {
    std::shared_ptr<engine::TextureSource> page;
    if (const auto path = Assets::pathOf(pictureName)) page = runtime().graphics.loadImage(path->string());
    const auto xml = Assets::create(xmlName);
    if (page == nullptr || !xml) {
        engine::debugLog("atlas " + std::string(pictureName) + " is missing; its pictures will be empty");
        return std::make_unique<engine::TextureAtlas>(emptyPage());
    }
    std::string error;
    auto atlas = engine::TextureAtlas::fromXml(page, *xml, &error);
    if (atlas == nullptr) {
        engine::debugLog("atlas " + std::string(xmlName) + " cannot be read: " + error);
        return std::make_unique<engine::TextureAtlas>(page);
    }
    return atlas;
}

engine::TextureAtlas& registered(const std::string& key, std::string_view pictureName, std::string_view xmlName) {
    Registry& r = registry();
    if (const auto found = r.registered.find(key); found != r.registered.end()) return *found->second;
    engine::TextureAtlas* atlas = r.manager.addTextureAtlas(key, buildAtlas(pictureName, xmlName));
    r.registered.emplace(key, atlas);
    return *atlas;
}

}  // namespace

std::optional<std::filesystem::path> Assets::pathOf(std::string_view name) {
    const auto file = AssetEmbeds_1x::fileOf(name);
    if (!file) return std::nullopt;
    return runtime().assetDir / *file;
}

std::optional<std::string> Assets::create(std::string_view name) {
    const auto path = pathOf(name);
    if (!path) {
        engine::debugLog("no resource is called " + std::string(name));
        return std::nullopt;
    }
    auto bytes = readFile(*path);
    if (!bytes) engine::debugLog("resource " + std::string(name) + " cannot be read from " + path->string());
    return bytes;
}

std::shared_ptr<engine::TextureSource> Assets::getBitmap(std::string_view name) {
    Registry& r = registry();
    if (const auto found = r.bitmaps.find(name); found != r.bitmaps.end()) return found->second;
    std::shared_ptr<engine::TextureSource> bitmap;
    if (const auto path = pathOf(name)) bitmap = runtime().graphics.loadImage(path->string());
    if (bitmap == nullptr) {
        engine::debugLog("bitmap " + std::string(name) + " is missing");
        return nullptr;
    }
    r.bitmaps.emplace(std::string(name), bitmap);
    return bitmap;
}

std::shared_ptr<engine::Texture> Assets::getTexture(std::string_view name) {
    Registry& r = registry();
    if (const auto found = r.textures.find(name); found != r.textures.end()) return found->second;
    const auto bitmap = getBitmap(name);
    if (bitmap == nullptr) return nullptr;
    auto texture = engine::Texture::fromSource(bitmap, std::string(name));
    r.textures.emplace(std::string(name), texture);
    return texture;
}

engine::TextureAtlas& Assets::getAtlas() { return registered("atlas", "AtlasTextureGame", "AtlasTextureGameXml"); }
engine::TextureAtlas& Assets::getPopup() { return registered("popup", "PopupSpritesheet", "PopupSpritesheetXml"); }
engine::TextureAtlas& Assets::getBg() { return registered("bg", "BgSpritesheet", "BgSpritesheetXml"); }

engine::TextureAtlas& Assets::getAdfree() {
    Registry& r = registry();
    if (r.adfree == nullptr) r.adfree = buildAtlas("AdfreeTexture", "AdfreeXml");
    return *r.adfree;
}

engine::AssetManager& Assets::sAssets() { return registry().manager; }

std::shared_ptr<engine::Texture> Assets::picture(const engine::TextureAtlas& atlas, std::string_view name) {
    auto texture = atlas.getTexture(name);
    if (texture == nullptr) engine::debugLog("no picture is called " + std::string(name));
    return texture;
}

std::vector<std::shared_ptr<engine::Texture>> Assets::frames(const engine::TextureAtlas& atlas,
                                                             std::string_view prefix) {
    std::vector<std::shared_ptr<engine::Texture>> frames;
    for (const std::string& name : atlas.getNames(prefix)) {
        // Only the prefix followed by exactly four digits: "title" must not take "titleBar0000".
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        if (rest.size() == 4 && rest.find_first_not_of("0123456789") == std::string_view::npos) {
            frames.push_back(atlas.getTexture(name));
        }
    }
    if (frames.empty()) engine::debugLog("no frames start with " + std::string(prefix));
    return frames;
}

int Assets::contentScaleFactor() { return registry().scaleFactor; }

void Assets::setContentScaleFactor(double factor) {
    Registry& r = registry();
    r.bitmaps.clear();
    r.textures.clear();
    r.scaleFactor = factor < 1.5 ? 1 : 2;
}

void Assets::dispose() {
    Registry& r = registry();
    r.bitmaps.clear();
    r.textures.clear();
    r.adfree.reset();
    r.registered.clear();
    r.manager.purge();
    r.scaleFactor = 1;
}

}  // namespace petalia
