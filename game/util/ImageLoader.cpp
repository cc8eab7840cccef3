#include "game/util/ImageLoader.h"

#include "engine/display/Image.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/texture/Texture.h"
#include "game/app/Runtime.h"

namespace petalia {

namespace {
constexpr double kTimeoutSeconds = 10;
}

ImageLoader::ImageLoader(const std::string& url, engine::Image& thumb) : _thumb(thumb), _name(url) {
    const std::weak_ptr<char> alive = _alive;
    _request = runtime().http.get(url, kTimeoutSeconds, [this, alive](const engine::HttpResponse& response) {
        if (alive.expired()) return;
        _request = 0;
        onArrived(response);
    });
}

ImageLoader::~ImageLoader() {
    if (_request != 0 && hasRuntime()) runtime().http.cancel(_request);
}

void ImageLoader::onArrived(const engine::HttpResponse& response) {
    Runtime& rt = runtime();
    auto picture = response.ok() ? rt.platform.imageCodec().decode(response.body) : std::nullopt;
    if (!picture || picture->empty()) {
        _state = State::FAILED;
        engine::debugLog("이미지 로딩 오류.. " + _name);
        return;
    }
    auto source = rt.graphics.createTexture(picture->width, picture->height, picture->rgba, "picture:" + _name);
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
