#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {
class Image;
}

namespace petalia {

/// Loads a picture from an address into an image: once it has arrived and decoded, the image
/// shows it at the size the image had. A picture that does not arrive or does not decode
/// leaves the image as it was. Dropping the loader cancels the request.
class ImageLoader {
public:
    enum class State { LOADING, LOADED, FAILED };

    /// Starts loading `url` for `thumb`, which must outlive the loader.
    ImageLoader(const std::string& url, engine::Image& thumb);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    [[nodiscard]] State state() const { return _state; }

private:
    void onArrived(const engine::HttpResponse& response);

    engine::Image& _thumb;
    std::string _name;
    engine::HttpRequestId _request = 0;
    State _state = State::LOADING;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace petalia
