#pragma once

#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/net/HttpClient.h"

namespace engine {
class Button;
class Image;
class Quad;
class Texture;
struct PixelImage;
}  // namespace engine

namespace petalia {

/// The cross-promotion popup: the promoted application's picture over a dark veil with a close
/// button. Touching the picture sends the player to install the application (type 1) or
/// launches it (type 2), and reports the step through the ad manager. The picture is downloaded
/// once from the portal and kept in the private storage ("com.kesto.adkesto." + its name).
class AdKestoImage : public engine::Sprite {
public:
    static constexpr const char* CACHE_PREFIX = "com.kesto.adkesto.";
    static constexpr float VEIL_ALPHA = 0.7f;

    /// `closePicture` is the close button's picture; `portalBase` the portal's base address.
    AdKestoImage(std::shared_ptr<engine::Texture> closePicture, std::string portalBase);
    ~AdKestoImage() override;

    /// Sets the promotion and loads its picture; a reward code of -1 means the same as `type`.
    void initData(const std::string& fname, const std::string& pname, int type, const std::string& install_link = "",
                  int reward_code = -1);
    void init();
    void hide();

    [[nodiscard]] const std::string& package() const { return _package; }
    [[nodiscard]] int type() const { return _type; }
    [[nodiscard]] const std::string& fileName() const { return _fname; }
    [[nodiscard]] int rewardCode() const { return _reward_code; }
    [[nodiscard]] bool hasPicture() const { return _picture != nullptr; }
    [[nodiscard]] engine::Image* picture() const { return _picture; }
    [[nodiscard]] engine::Button* closeButton() const { return _close; }

private:
    void loadPicture();
    void onPicture(const engine::PixelImage& picture, bool fromCache);
    void onPictureTouched();
    void attachHandlers();
    void detachHandlers();

    std::string _portalBase;
    std::string _package;
    int _type = 0;
    std::string _fname;
    std::string _install_link;
    int _reward_code = -1;
    engine::Quad* _veil = nullptr;
    engine::Image* _picture = nullptr;
    engine::Button* _close = nullptr;
    engine::HttpRequestId _loading = 0;
    engine::ScopedListener _closeListener;
    engine::ScopedListener _pictureListener;
};

}  // namespace petalia
