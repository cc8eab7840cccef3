#include "game/util/ImageLoader.h"

#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/platform/PixelImage.h"
#include "engine/platform/PlatformServices.h"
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

}  // namespace petalia
