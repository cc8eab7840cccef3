#pragma once

#include "engine/render/GraphicsDevice.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::headless {

/// A graphics device without a GPU: pages keep their size and pixels. Image files are not
/// decoded; `addImage` tells it which sizes to answer for which paths.
class FakeGraphicsDevice final : public GraphicsDevice {
public:
    [[nodiscard]] std::shared_ptr<TextureSource> createTexture(int width, int height, std::vector<std::uint8_t> rgba,
                                                               const std::string& name = {}) override;
    /// Answers a page of the size given with `addImage`, or nullptr for unknown paths.
    [[nodiscard]] std::shared_ptr<TextureSource> loadImage(const std::string& path) override;
    void restoreTextures() override;

    /// Makes `loadImage(path)` answer a transparent page of width × height.
    void addImage(const std::string& path, int width, int height);
    /// How many times `restoreTextures` ran, and how many pages it re-created the last time.
    [[nodiscard]] int restoreCount() const { return _restoreCount; }
    [[nodiscard]] int lastRestoredPages() const { return _lastRestoredPages; }
    [[nodiscard]] std::size_t livePages();

private:
    std::map<std::string, std::pair<int, int>> _images;
    std::vector<std::weak_ptr<TextureSource>> _pages;
    int _restoreCount = 0;
    int _lastRestoredPages = 0;
};

}  // namespace engine::headless
