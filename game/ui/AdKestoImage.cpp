#include "game/ui/AdKestoImage.h"

#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/texture/Texture.h"
#include "game/app/Runtime.h"
#include "game/extensions/ContactMgr.h"
#include "game/manager/AdMgr.h"
#include "game/util/Touches.h"
#include "protocol/Wire.h"

namespace petalia {

namespace {
/// Largest picture accepted from the cache or the portal.
constexpr std::size_t kMostPictureBytes = 4 * 1024 * 1024;
constexpr double kPictureTimeoutSeconds = 30.0;

void report(const std::string& flag, const std::string& package, int rewardType, int rewardCode) {
    if (AdMgr::hasInstance()) AdMgr::getInstance().reportAdKesto(flag, package, rewardType, rewardCode);
}
}  // namespace

AdKestoImage::AdKestoImage(std::shared_ptr<engine::Texture> closePicture, std::string portalBase)
    : _portalBase(std::move(portalBase)) {
    auto veil = std::make_unique<engine::Quad>(1600.0f, 1600.0f, engine::colors::BLACK);
    veil->setPosition(-800.0f, -800.0f);
    veil->setAlpha(VEIL_ALPHA);
    _veil = addChild(std::move(veil));
    _close = addChild(std::make_unique<engine::Button>(std::move(closePicture)));
    _close->setName("adKestoClose");
    setVisible(false);
}

AdKestoImage::~AdKestoImage() {
    if (_loading != 0 && hasRuntime()) runtime().http.cancel(_loading);
}

void AdKestoImage::initData(const std::string& fname, const std::string& pname, int type,
                            const std::string& install_link, int reward_code) {
    if (!_fname.empty() && fname == _fname) return;
    _package = pname;
    _type = type;
    _fname = fname;
    _install_link = install_link;
    _reward_code = reward_code == -1 ? type : reward_code;
    loadPicture();
}

void AdKestoImage::loadPicture() {
    Runtime& rt = runtime();
    if (_loading != 0) rt.http.cancel(_loading);
    _loading = 0;
    const std::string cacheName = CACHE_PREFIX + _fname;
    if (rt.storage.exists(cacheName)) {
        if (auto bytes = rt.storage.readBytes(cacheName, kMostPictureBytes)) {
            if (auto picture = rt.platform.imageCodec().decode(*bytes)) {
                onPicture(*picture, true);
                return;
            }
        }
        engine::debugLog("이미지 로딩 오류.. (cache " + cacheName + ")");
        return;
    }
    _loading = rt.http.get(_portalBase + protocol::operatorPictureFolder(protocol::picture::kCrossPromotion) +
                                engine::percentEncode(_fname), kPictureTimeoutSeconds,
                           engine::whileAlive(lifeWatch(), [this](const engine::HttpResponse& response) {
                               _loading = 0;
                               auto picture = response.ok() ? runtime().platform.imageCodec().decode(response.body)
                                                            : std::nullopt;
                               if (!picture) {
                                   engine::debugLog("이미지 로딩 오류..");
                                   return;
                               }
                               onPicture(*picture, false);
                           }));
}

void AdKestoImage::onPicture(const engine::PixelImage& picture, bool fromCache) {
    Runtime& rt = runtime();
    if (!fromCache) {
        const std::string cacheName = CACHE_PREFIX + _fname;
        auto png = rt.platform.imageCodec().encodePng(picture);
        if (!png || !rt.storage.writeBytes(cacheName, *png)) engine::debugLog("파일저장오류!! " + cacheName);
    }
    auto source = rt.graphics.createTexture(picture.width, picture.height, picture.rgba, "adkesto:" + _fname);
    if (source == nullptr) return;
    if (_picture != nullptr) {
        _pictureListener.reset();
        removeChild(_picture);
    }
    auto image = std::make_unique<engine::Image>(engine::Texture::fromSource(std::move(source), "adkesto"));
    image->setName("adKestoPicture");
    image->alignPivotToCenter();
    _picture = addChildAt(std::move(image), static_cast<std::size_t>(getChildIndex(_veil) + 1));
    const float halfWidth = static_cast<float>(picture.width) / 2.0f;
    const float halfHeight = static_cast<float>(picture.height) / 2.0f;
    _close->setPosition(halfWidth - _close->width(), -halfHeight);
    if (visible()) attachHandlers();
}

void AdKestoImage::init() {
    setVisible(true);
    attachHandlers();
    setScale(0.5f);
    runtime().juggler().tween(this, 0.3, {{"scaleX", 1.0f}, {"scaleY", 1.0f}},
                              engine::TweenOptions().withEase(&engine::Ease::backOut));
    report(protocol::flag::kAdView, _package, _type, _type);
}

void AdKestoImage::hide() {
    setVisible(false);
    detachHandlers();
}

void AdKestoImage::attachHandlers() {
    if (!_closeListener.active()) {
        _closeListener = _close->listen(engine::Event::TRIGGERED, [this](engine::Event&) { hide(); });
    }
    if (_picture != nullptr && !_pictureListener.active()) {
        _pictureListener = listenTouchBegan(_picture, [this] { onPictureTouched(); });
    }
}

void AdKestoImage::detachHandlers() {
    _closeListener.reset();
    _pictureListener.reset();
}

void AdKestoImage::onPictureTouched() {
    if (_type == 1) {
        report(protocol::flag::kInstallClick, _package, 1, _reward_code);
        runtime().platform.openUrl(_install_link.empty() ? "market://details?id=" + _package : _install_link);
        if (AdMgr::hasInstance()) AdMgr::getInstance().setAdKestoChkInstallFlag(true);
        return;
    }
    hide();
    if (!ContactMgr::getInstance().startApp(_package)) return;
    report(protocol::flag::kRunReward, _package, 2, _reward_code);
    if (_reward_code == 3 && AdMgr::hasInstance()) AdMgr::getInstance().setReadyRunRewardeFlag(true);
}

}  // namespace petalia
