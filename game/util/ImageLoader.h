#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
struct PixelImage;
}

namespace petalia {

/// Fetches a picture from an address and decodes it with the platform's codec; `done` receives
/// it, or nothing when the download or the decoding failed (or the picture is larger than a
/// picture the game ever shows). Dropped without a call once `owner` is gone. Needs the runtime.
void loadImage(const std::string& url, std::function<void(std::optional<engine::PixelImage>)> done,
               std::weak_ptr<const void> owner);

}  // namespace petalia
