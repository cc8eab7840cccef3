#include "engine/backend/headless/FakeGraphicsDevice.h"

namespace engine::headless {

std::shared_ptr<TextureSource> FakeGraphicsDevice::createTexture(int width, int height, std::vector<std::uint8_t> rgba,
                                                                 const std::string& name) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return nullptr;
    }
    auto page = std::make_shared<TextureSource>(width, height, std::move(rgba), std::string(), name);
    _pages.push_back(page);
    return page;
}

std::shared_ptr<TextureSource> FakeGraphicsDevice::loadImage(const std::string& path) {
    const auto it = _images.find(path);
    if (it == _images.end()) {
        return nullptr;
    }
    const auto [width, height] = it->second;
    auto page = std::make_shared<TextureSource>(
        width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4), path);
    _pages.push_back(page);
    return page;
}

void FakeGraphicsDevice::restoreTextures() {
    ++_restoreCount;
    _lastRestoredPages = static_cast<int>(livePages());
}

void FakeGraphicsDevice::addImage(const std::string& path, int width, int height) {
    if (width > 0 && height > 0) {
        _images[path] = {width, height};
    }
}

std::size_t FakeGraphicsDevice::livePages() {
    std::erase_if(_pages, [](const std::weak_ptr<TextureSource>& page) { return page.expired(); });
    return _pages.size();
}

}  // namespace engine::headless
