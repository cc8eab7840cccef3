#include "game/ui/PopExit.h"

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"
#include "engine/anim/Juggler.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/texture/Texture.h"
#include "game/Assets.h"
#include "game/app/Runtime.h"
#include "game/manager/AdMgr.h"
#include "game/manager/HouseAdMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/util/KestoUtil.h"
#include "game/Main.h"
#include "game/manager/SoundMgr.h"
#include "game/ui/FormClip.h"
#include "game/util/Touches.h"
#include "protocol/Wire.h"

namespace petalia {

namespace {

std::unique_ptr<engine::Image> bitmap(const char* name) {
    auto image = std::make_unique<engine::Image>(Assets::getTexture(name));
    image->alignPivotToCenter();
    return image;
}

std::unique_ptr<FormClip> button(const char* frame1, const char* frame2, const char* name) {
    auto clip = std::make_unique<FormClip>(bitmap(frame1), bitmap(frame2));
    clip->setName(name);
    return clip;
}

void playCue(int id) {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playCSound(id);
}

}  // namespace

PopExit::PopExit() {
    auto dim = std::make_unique<engine::Quad>(3000.0f, 2000.0f, engine::colors::BLACK);
    dim->setPosition(-1500.0f, -1000.0f);
    dim->setAlpha(DIM_ALPHA);
    addChild(std::move(dim));
    _board = addChild(std::make_unique<engine::Image>(Assets::getTexture("exitBg0006")));
    _ok = addChild(button("exitOk0001", "exitOk0002", "exitOk"));
    _cancel = addChild(button("exitCancel0001", "exitCancel0002", "exitCancel"));
    setVisible(false);
}

PopExit::~PopExit() = default;

void PopExit::init() {
    if (_open) {
        close();
    } else {
        open();
    }
}

void PopExit::exitFunc() {
    if (_main != nullptr) _main->exitApp();
}

void PopExit::open() {
    engine::Stage* onStage = stage();
    const float screenWidth = onStage != nullptr ? static_cast<float>(onStage->fullScreenWidth()) : 800.0f;
    const float screenHeight = onStage != nullptr ? static_cast<float>(onStage->fullScreenHeight()) : 480.0f;
    _portrait = screenWidth < screenHeight;
    _board->setTexture(Assets::getTexture(_portrait ? "exitBg0005" : "exitBg0006"));
    _board->readjustSize();
    _board->alignPivotToCenter();
    float scale = 1.0f;
    if (_portrait) {
        _ok->setPosition(-150.0f, 280.0f);
        _cancel->setPosition(150.0f, 280.0f);
        _ok->setScale(PORTRAIT_BUTTON_SCALE);
        _cancel->setScale(PORTRAIT_BUTTON_SCALE);
        scale = screenWidth / 480.0f;
        if (AdMgr::hasInstance()) AdMgr::getInstance().showMediumAd(true, engine::AdPosition::MiddleCenter, 0);
    } else {
        _ok->setPosition(-320.0f, 0.0f);
        _cancel->setPosition(320.0f, 0.0f);
        _ok->setScale(LANDSCAPE_BUTTON_SCALE);
        _cancel->setScale(LANDSCAPE_BUTTON_SCALE);
        scale = screenHeight / 480.0f;
        if (AdMgr::hasInstance()) AdMgr::getInstance().showMediumAd(true, engine::AdPosition::TopCenter, 5);
    }
    KestoUtil::shuffle(_order, runtime().random);
    layoutIcons();
    setScale(scale);
    const int captions = Main::isKorean() ? 1 : 2;
    _ok->gotoAndStop(captions);
    _cancel->gotoAndStop(captions);
    if (_main != nullptr) _main->touchableGame(false);
    if (!_okListener.active()) _okListener = listenTouchEnded(_ok, [this] { exitFunc(); });
    if (!_cancelListener.active()) {
        _cancelListener = listenTouchEnded(_cancel, [this] {
            playCue(SoundMgr::C_CLICK);
            close();
        });
    }
    _open = true;
    setVisible(true);
    playCue(SoundMgr::C_WARN);
}

void PopExit::close() {
    if (AdMgr::hasInstance()) AdMgr::getInstance().showMediumAd(false);
    for (engine::ScopedListener& listener : _iconListeners) listener.reset();
    _okListener.reset();
    _cancelListener.reset();
    if (_main != nullptr) _main->touchableGame(true);
    _open = false;
    setVisible(false);
}

void PopExit::loadIcon(const nlohmann::json& arr) {
    if (!arr.is_array() || !_icons.empty()) return;
    for (const nlohmann::json& element : arr) {
        if (_icons.size() >= MOST_ICONS) break;
        IconSlot slot;
        const auto text = [&](const char* name) {
            return element.is_object() && element.contains(name) && element[name].is_string() ? element[name].get<std::string>()
                                                                                               : std::string();
        };
        slot.thumbnail = text(protocol::exitIcon::kThumbnail);
        slot.code = text(protocol::exitIcon::kCode);
        slot.url = text(protocol::exitIcon::kLink);
        _icons.push_back(std::move(slot));
    }
    _iconListeners.clear();
    _iconListeners.resize(_icons.size());
    _order.clear();
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        _order.push_back(i);
        loadSlot(i);
    }
}

void PopExit::loadSlot(std::size_t index) {
    const std::string portal = ConnectMgr::hasInstance() ? ConnectMgr::getInstance().addresses().portal : "";
    _icons[index].loading = runtime().http.get(portal + _icons[index].thumbnail, 30.0,
                                               engine::whileAlive(lifeWatch(), [this, index](const engine::HttpResponse& response) {
        IconSlot& slot = _icons[index];
        slot.loading = 0;
        auto picture = response.ok() ? runtime().platform.imageCodec().decode(response.body) : std::nullopt;
        auto source = picture ? runtime().graphics.createTexture(picture->width, picture->height, picture->rgba, "exitIcon")
                              : nullptr;
        if (source == nullptr) {
            if (slot.retry >= MOST_RETRIES) return;
            ++slot.retry;
            runtime().juggler().delayedCall([this, index] { loadSlot(index); }, 3.0, lifeWatch());
            return;
        }
        auto texture = engine::Texture::fromSource(std::move(source), "exitIcon");
        if (slot.image == nullptr) {
            auto image = std::make_unique<engine::Image>(std::move(texture));
            image->setName("exitIcon" + std::to_string(index));
            image->setScale(0.9f);
            image->setVisible(false);
            slot.image = addChild(std::move(image));
        } else {
            slot.image->setTexture(std::move(texture));
            slot.image->readjustSize();
        }
        slot.image->setSmoothing(true);
        if (_open) layoutIcons();
    }));
}

void PopExit::layoutIcons() {
    const float startX = _portrait ? -204.0f : -203.0f;
    const float rowY = _portrait ? -313.0f : 143.0f;
    for (std::size_t place = 0; place < _order.size(); ++place) {
        const std::size_t index = _order[place];
        IconSlot& slot = _icons[index];
        if (slot.image == nullptr) continue;  // its picture has not arrived
        const bool shown = place < SHOWN_ICONS;
        slot.image->setVisible(shown);
        if (!shown) continue;
        slot.image->setPosition(startX + ICON_STEP * static_cast<float>(place), rowY);
        if (!_iconListeners[index].active()) {
            _iconListeners[index] = listenTouchEnded(slot.image, [this, index] {
                HouseAdMgr::logClick(_icons[index].code, protocol::clickLog::kIcon);
                runtime().platform.openUrl(_icons[index].url);
            });
        }
    }
}

std::vector<std::string> PopExit::shownIcons() const {
    std::vector<std::string> codes;
    if (!_open) return codes;
    for (std::size_t place = 0; place < _order.size() && place < SHOWN_ICONS; ++place) {
        const IconSlot& slot = _icons[_order[place]];
        if (slot.image != nullptr && slot.image->visible()) codes.push_back(slot.code);
    }
    return codes;
}

}  // namespace petalia
