#include "game/util/ImageLoader.h"

#include <utility>

#include "engine/display/Image.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PixelImage.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/texture/Texture.h"
#include "game/app/Runtime.h"

namespace petalia {
namespace {
constexpr double kTimeoutSeconds = 10;
// Profile and promotion pictures are small; anything far larger is not one of them.
constexpr std::size_t kMostBytes = 2U * 1024U * 1024U;
constexpr int kMostSide = 2048;
}  // namespace

void loadImage(const std::string& url, std::function<void(std::optional<engine::PixelImage>)> done,
               std::weak_ptr<const void> owner) {
    if (!hasRuntime()) {
        if (done) done(std::nullopt);
        return;
    }
    runtime().http.get(url, kTimeoutSeconds,
                       [done = std::move(done), owner = std::move(owner)](const engine::HttpResponse& response) {
                           if (owner.expired() || !done) return;
                           if (!response.ok() || response.body.empty() || response.body.size() > kMostBytes ||
                               !hasRuntime()) {
                               done(std::nullopt);
                               return;
                           }
                           auto picture = runtime().platform.imageCodec().decode(response.body);
                           if (picture && (picture->width > kMostSide || picture->height > kMostSide)) picture.reset();
                           done(std::move(picture));
                       });
}

ImageLoader::ImageLoader(const std::string& url, engine::Image& thumb) : _thumb(thumb), _name(url) {
    loadImage(
        url,
        [this](std::optional<engine::PixelImage> picture) {
            if (!picture || picture->empty()) {
                _state = State::FAILED;
                engine::debugLog("이미지 로딩 오류.. " + _name);
                return;
            }
            show(*picture);
        },
        _alive);
}

void ImageLoader::show(const engine::PixelImage& picture) {
    auto source = runtime().graphics.createTexture(picture.width, picture.height, picture.rgba, "picture:" + _name);
    if (source == nullptr) {
        _state = State::FAILED;
        return;
    }
    const float width = _thumb.width();
    const float height = _thumb.height();
    _thumb.setTexture(engine::Texture::fromSource(std::move(source), "picture"));
    _thumb.readjustSize();
    if (_thumb.width() > 0 && _thumb.height() > 0) {
        _thumb.setScaleX(_thumb.scaleX() * width / _thumb.width());
        _thumb.setScaleY(_thumb.scaleY() * height / _thumb.height());
    }
    _state = State::LOADED;
}

}  // namespace petalia
