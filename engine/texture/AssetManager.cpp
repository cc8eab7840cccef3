#include "engine/texture/AssetManager.h"

#include "engine/platform/MissingNames.h"

#include <algorithm>

namespace engine {

namespace {
// Letters A to Z folded, every other byte as it is: the C locale's tolower, without a library
// call per letter (sorting a clip's frame names costs a few hundred) and whatever the locale.
int foldCase(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
}
}  // namespace

bool lessCaseInsensitive(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = foldCase(a[i]);
        const int cb = foldCase(b[i]);
        if (ca != cb) {
            return ca < cb;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;  // names differing only in case keep a fixed order
}

TextureAtlas* AssetManager::addTextureAtlas(const std::string& name, std::unique_ptr<TextureAtlas> atlas) {
    if (!atlas) {
        return nullptr;
    }
    TextureAtlas* raw = atlas.get();
    _atlases[name] = std::move(atlas);
    return raw;
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture) {
        _textures[name] = std::move(texture);
    }
}

void AssetManager::removeTextureAtlas(std::string_view name) {
    if (const auto it = _atlases.find(name); it != _atlases.end()) {
        _atlases.erase(it);
    }
}

void AssetManager::removeTexture(std::string_view name) {
    if (const auto it = _textures.find(name); it != _textures.end()) {
        _textures.erase(it);
    }
}

TextureAtlas* AssetManager::getTextureAtlas(std::string_view name) const {
    const auto it = _atlases.find(name);
    if (it == _atlases.end()) {
        reportMissingName(NameKind::Atlas, name, "the asset manager");
        return nullptr;
    }
    return it->second.get();
}

std::shared_ptr<Texture> AssetManager::getTexture(std::string_view name) const {
    if (const auto it = _textures.find(name); it != _textures.end()) {
        return it->second;
    }
    for (const auto& [atlasName, atlas] : _atlases) {
        if (auto texture = atlas->findTexture(name)) {
            return texture;
        }
    }
    reportMissingName(NameKind::Texture, name, "the asset manager");
    return nullptr;
}

std::vector<std::string> AssetManager::getTextureNames(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, texture] : _textures) {
        if (std::string_view(name).starts_with(prefix)) {
            names.push_back(name);
        }
    }
    for (const auto& [atlasName, atlas] : _atlases) {
        for (std::string& name : atlas->getNames(prefix)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return lessCaseInsensitive(a, b); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> textures;
    for (const std::string& name : getTextureNames(prefix)) {
        textures.push_back(getTexture(name));
    }
    if (textures.empty()) reportMissingName(NameKind::TexturePrefix, prefix, "the asset manager");
    return textures;
}

void AssetManager::purge() {
    _atlases.clear();
    _textures.clear();
}

}  // namespace engine
