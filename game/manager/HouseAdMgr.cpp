#include "game/manager/HouseAdMgr.h"

#include "engine/anim/Juggler.h"
#include "engine/display/Image.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Random.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/texture/Texture.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/net/ConnectMgr.h"
#include "game/net/ServerAnswer.h"
#include "game/util/KestoUtil.h"
#include "game/util/Touches.h"
#include "protocol/Wire.h"

namespace petalia {

namespace {

using Json = nlohmann::json;
namespace houseAd = protocol::houseAd;
namespace clickLog = protocol::clickLog;

constexpr std::size_t kMostPictureBytes = 4 * 1024 * 1024;
constexpr double kPictureTimeoutSeconds = 30.0;
/// More copies than this of one game make no sense and would let a setting fill the memory.
constexpr int kMostCopies = 100;

std::string textOf(const Json& obj, const char* name) {
    const auto it = obj.find(name);
    if (it == obj.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return {};
}

int copiesOf(const Json& obj) { return std::clamp(clampedIntMember(obj, houseAd::kScore).value_or(0), 0, kMostCopies); }

std::string portalBase() { return ConnectMgr::hasInstance() ? ConnectMgr::getInstance().addresses().portal : ""; }

std::string randomFraction() { return std::to_string(runtime().random.next()); }

}  // namespace

HouseAdMgr::HouseAdMgr() {
    setName("houseAd");
    setVisible(false);
    _timer.onTick([this](int) { hide(); });
}

HouseAdMgr::~HouseAdMgr() {
    if (hasRuntime()) {
        if (_timerAdded) runtime().juggler().remove(&_timer);
        if (_loading != 0) runtime().http.cancel(_loading);
    }
}

void HouseAdMgr::init(const Json& list, const std::string& path, int time, double prob) {
    data_list.clear();
    if (list.is_array()) {
        for (const Json& element : list) {
            if (!element.is_object()) continue;
            const std::string code = textOf(element, houseAd::kCode);
            if (code == Main::GAME_ID) continue;
            const HouseAdEntry entry{code, textOf(element, houseAd::kLink), textOf(element, houseAd::kPicture),
                                     textOf(element, Main::isKorean() ? houseAd::kTitle : houseAd::kTitleEnglish)};
            for (int copy = copiesOf(element); copy > 0; --copy) data_list.push_back(entry);
        }
    }
    _time = std::max(1, time);
    _idx = 0;
    _path = path;
    engine::Random& random = runtime().random;
    KestoUtil::shuffle(data_list, random);
    KestoUtil::shuffle(data_list, random);
    _timer.reset();
    _timer.setInterval(_time);
    if (!_timerAdded) {
        runtime().juggler().add(&_timer);
        _timerAdded = true;
    }
    show();
    if (data_list.empty() || !(prob > random.next())) return;
    const HouseAdEntry first = data_list.front();
    engine::AlertRequest alert;
    alert.title = first.title;
    const bool korean = Main::isKorean();
    alert.message = korean ? "새로운 무료게임을 설치해 볼까요?" : "New free game ready. try it now?";
    alert.firstButton = korean ? "네" : "NO";
    alert.secondButton = korean ? "아니오" : "YES";
    const engine::AlertAnswer yesAnswer = korean ? engine::AlertAnswer::First : engine::AlertAnswer::Second;
    runtime().platform.showAlert(alert, [first, yesAnswer](engine::AlertAnswer answer) {
        if (answer != yesAnswer) return;
        logClick(first.code, clickLog::kAlert);
        runtime().platform.openUrl(first.link);
    });
}

const HouseAdEntry* HouseAdMgr::shown() const {
    if (!_bannerUp || !visible() || data_list.empty()) return nullptr;
    return &data_list[static_cast<std::size_t>(_idx)];
}

void HouseAdMgr::show() {
    if (data_list.empty()) return;
    Runtime& rt = runtime();
    const std::string name = data_list[static_cast<std::size_t>(_idx)].picture;
    setVisible(true);
    const std::string cacheName = CACHE_PREFIX + name;
    if (rt.storage.exists(cacheName)) {
        if (auto bytes = rt.storage.readBytes(cacheName, kMostPictureBytes)) {
            if (auto picture = rt.platform.imageCodec().decode(*bytes)) onPicture(*picture, true, name);
        }
        return;
    }
    if (_loading != 0) rt.http.cancel(_loading);
    _loading = rt.http.get(_path + engine::percentEncode(name), kPictureTimeoutSeconds,
                           engine::whileAlive(lifeWatch(), [this, name](const engine::HttpResponse& response) {
                               _loading = 0;
                               auto picture = response.ok() ? runtime().platform.imageCodec().decode(response.body)
                                                            : std::nullopt;
                               if (!picture) {
                                   engine::debugLog("house ad: the picture " + name + " did not load");
                                   return;
                               }
                               // A banner that arrives after its showing ended is not put up.
                               if (visible()) onPicture(*picture, false, name);
                           }));
}

void HouseAdMgr::onPicture(const engine::PixelImage& picture, bool fromCache, const std::string& name) {
    Runtime& rt = runtime();
    auto source = rt.graphics.createTexture(picture.width, picture.height, picture.rgba, "housead:" + name);
    if (source == nullptr) return;
    auto texture = engine::Texture::fromSource(std::move(source), "housead");
    if (_banner == nullptr) {
        _banner = addChild(std::make_unique<engine::Image>(std::move(texture)));
        _banner->setName("houseAdBanner");
    } else {
        _banner->setTexture(std::move(texture));
        _banner->readjustSize();
        _banner->setVisible(true);
    }
    if (!_touchListener.active()) _touchListener = listenTouchBegan(_banner, [this] { onBannerTouched(); });
    _bannerUp = true;
    _timer.reset();
    _timer.start();
    if (!fromCache) {
        const std::string cacheName = CACHE_PREFIX + name;
        if (rt.storage.exists(cacheName)) return;
        auto png = rt.platform.imageCodec().encodePng(picture);
        if (!png || !rt.storage.writeBytes(cacheName, *png)) engine::debugLog("파일저장오류!! " + cacheName);
    }
}

void HouseAdMgr::onBannerTouched() {
    if (data_list.empty()) return;
    const HouseAdEntry& entry = data_list[static_cast<std::size_t>(_idx)];
    if (entry.link.find("market") != std::string::npos) {
        logClick(entry.code, clickLog::kBanner);
        runtime().platform.openUrl(entry.link);
    } else {
        runtime().platform.openUrl(entry.link + "?" + protocol::kLanguageQuery + "=" + Main::LANG);
    }
}

void HouseAdMgr::stopTimer() { _timer.reset(); }

void HouseAdMgr::hide() {
    setVisible(false);
    // The next showing draws nothing until its own picture arrives, and nothing if it fails.
    if (_banner != nullptr) _banner->setVisible(false);
    stopTimer();
    _touchListener.reset();
    _bannerUp = false;
    if (_loading != 0) runtime().http.cancel(_loading);
    _loading = 0;
    if (!data_list.empty()) _idx = (_idx + 1) % static_cast<int>(data_list.size());
}

void HouseAdMgr::logClick(const std::string& code, const std::string& kind) {
    const std::string query = std::string(clickLog::kGame) + "=" + engine::percentEncode(code) + "&" + clickLog::kKind +
                              "=" + kind + "&" + protocol::kCacheBuster + "=" + randomFraction();
    runtime().http.get(portalBase() + protocol::path::kClickLog + "?" + query,
                       kPictureTimeoutSeconds);
}

}  // namespace petalia
