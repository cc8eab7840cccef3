#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Image;
struct PixelImage;
}  // namespace engine

namespace petalia {

/// Fetches a picture from an address and decodes it with the platform's codec; `done` receives
/// it, or nothing when the download or the decoding failed (or the picture is larger than a
/// picture the game ever shows). Dropped without a call once `owner` is gone. Needs the runtime.
void loadImage(const std::string& url, std::function<void(std::optional<engine::PixelImage>)> done,
               std::weak_ptr<const void> owner);

/// Loads a picture from an address into an image: once it has arrived and decoded, the image
/// shows it at the size the image had. A picture that does not arrive or does not decode leaves
/// the image as it was. Dropping the loader drops the answer.
class ImageLoader {
public:
    enum class State { LOADING, LOADED, FAILED };

    /// Starts loading `url` for `thumb`, which must outlive the loader.
    ImageLoader(const std::string& url, engine::Image& thumb);

    [[nodiscard]] State state() const { return _state; }

private:
    void show(const engine::PixelImage& picture);

    engine::Image& _thumb;
    std::string _name;
    State _state = State::LOADING;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace petalia
