#include "game/manager/AdMgr.h"

#include "engine/anim/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/platform/Random.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/extensions/ContactMgr.h"
#include "game/extensions/TnkANE.h"
#include "game/net/ConnectMgr.h"
#include "game/net/ServerAnswer.h"
#include "game/ui/AdKestoImage.h"
#include "protocol/Wire.h"

namespace petalia {

namespace {

using Json = nlohmann::json;
namespace member = protocol::member;
namespace crossPromotion = protocol::crossPromotion;

std::string textOf(const Json& obj, const char* name) {
    if (!obj.is_object()) return {};
    const auto it = obj.find(name);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool yes(const Json& obj, const char* name) { return textOf(obj, name) == crossPromotion::kOffered; }

/// The picture of a popup: the English one for other languages when it is named.
std::string pictureOf(const Json& app, const char* korean, const char* english) {
    const std::string en = textOf(app, english);
    return !Main::isKorean() && !en.empty() ? en : textOf(app, korean);
}

}  // namespace

AdMgr::AdMgr() = default;

AdMgr::~AdMgr() = default;

engine::Juggler& AdMgr::juggler() { return runtime().juggler(); }
engine::Random& AdMgr::random() { return runtime().random; }

void AdMgr::preLoad() {
    if (_network == nullptr) return;
    _network->setBannerUnit(_ids.admob_id);
    _network->setInterstitialUnit(_ids.admob_full_id);
    // The network may outlive this manager: its reports are dropped once the manager is gone.
    const auto owner = _life.watch();
    engine::AdNetworkListener listener;
    listener.interstitialDismissed = engine::whileAlive(owner, [this] {
        _fullShowing.clear();
        if (_host != nullptr) _host->setVisibleGame(true);
        visibleAd(true);
        reloadInterstitial();
    });
    listener.interstitialFailed = engine::whileAlive(owner, [this] { reloadInterstitial(); });
    listener.bannerDismissed = engine::whileAlive(owner, [this] { visibleAd(true); });
    _network->setListener(std::move(listener));
    _network->loadInterstitial();
    // The exit rectangle is loaded once by showing it and hiding it at once.
    _network->setBannerUnit(_ids.admob_exit_id);
    _network->showBanner(engine::AdSize::MediumRectangle, engine::AdPosition::MiddleCenter, 0, EXIT_BANNER);
    _network->hideBanner(EXIT_BANNER);
}

void AdMgr::init(const Json& obj) {
    _full_banner_prob = numberMember(obj, member::kFullBannerProbability).value_or(0);
    _admob_exit_house = obj.is_object() && obj.contains(member::kExitIcons) ? obj[member::kExitIcons] : Json();
    _banner_pos = textOf(obj, member::kBannerPosition) == protocol::kBannerTop ? TOP : BOTTOM;
    if (_host != nullptr) _host->loadExitIcons(_admob_exit_house);

    double a = std::max(0.0, numberMember(obj, member::kAdmobFullScore).value_or(0));
    const double t = std::max(0.0, numberMember(obj, member::kTnkFullScore).value_or(0));
    if (a == 0 && t == 0) a = 1;
    _admob_full_score = a / (a + t);
    _tnk_full_score = 1 - _admob_full_score;

    if (_tnk_full_score > 0 && _tnkListeners.empty()) {
        TnkANE& tnk = TnkANE::getInstance();
        _tnkListeners.push_back(tnk.listen(TNKANEEvent::TNK_FAIL_CANCELED, [this](engine::Event&) {
            _fullShowing.clear();
            juggler().delayedCall([this] { prepareTnk(); }, RELOAD_DELAY, _life.watch());
        }));
        _tnkListeners.push_back(tnk.listen(TNKANEEvent::TNK_FULL_ONCLOSE, [this](engine::Event&) {
            _fullShowing.clear();
            prepareTnk();
            visibleAd(true);
        }));
        prepareTnk();
    }

    if (obj.is_object() && obj.contains(member::kInstallApps) && obj[member::kInstallApps].is_array()) {
        _install_applist = obj[member::kInstallApps];
        _adKestoChkClickInstallFlag = textOf(obj, member::kInstallClick) == crossPromotion::kClaimAtOnce;
    }
    readyAdKestoPopup();
}

void AdMgr::prepareTnk() { TnkANE::getInstance().TnkIncentiveAd(TnkANE::TNK_PREPARE); }

void AdMgr::reloadInterstitial() {
    juggler().delayedCall([this] { _network->loadInterstitial(); }, RELOAD_DELAY, _life.watch());
}

void AdMgr::visibleAd(bool b) {
    if (_network == nullptr) return;
    if (!b) {
        _network->hideBanner({});
        _bannerShown = false;
        return;
    }
    if (!_isBanner) return;
    _network->setBannerUnit(_ids.admob_id);
    _network->showBanner(engine::AdSize::SmartBanner,
                         _banner_pos == TOP ? engine::AdPosition::TopCenter : engine::AdPosition::BottomCenter, 0, {});
    _bannerShown = true;
}

bool AdMgr::showFullBanner(double prob) {
    if (prob == -1) prob = _full_banner_prob;
    if (!(prob > random().next())) return false;
    if (random().next() < _admob_full_score) return showAdmob() || showTnk();
    return showTnk() || showAdmob();
}

bool AdMgr::showAdmob() {
    if (_network == nullptr || !_network->isInterstitialReady()) return false;
    _fullShowing = "admob";
    if (_host != nullptr) _host->setVisibleGame(false);
    _network->showInterstitial();
    visibleAd(false);
    return true;
}

bool AdMgr::showTnk() {
    TnkANE& tnk = TnkANE::getInstance();
    if (tnk.TnkIncentiveAd(TnkANE::TNK_HAS_AD) != "true") return false;
    _fullShowing = "tnk";
    tnk.TnkIncentiveAd(TnkANE::TNK_SHOW);
    visibleAd(false);
    return true;
}

void AdMgr::showMediumAd(bool b, engine::AdPosition position, float offY) {
    if (_network == nullptr) return;
    if (b) {
        _network->setBannerUnit(_ids.admob_exit_id);
        _network->showBanner(engine::AdSize::MediumRectangle, position, offY, EXIT_BANNER);
        visibleAd(false);
    } else {
        _network->hideBanner(EXIT_BANNER);
        visibleAd(true);
    }
}

void AdMgr::showExit() {
    if (_host != nullptr) _host->toggleExit();
}

bool AdMgr::eligible(const Json& app) const { return Main::isKorean() || yes(app, crossPromotion::kOfferedAbroad); }

void AdMgr::readyAdKestoPopup() {
    if (_installPopup == nullptr) {
        engine::DisplayObjectContainer* layer = _host != nullptr ? _host->popupLayer() : nullptr;
        if (layer == nullptr) {
            _ownLayer = std::make_unique<engine::Sprite>();
            layer = _ownLayer.get();
        }
        const std::string portal = ConnectMgr::hasInstance() ? ConnectMgr::getInstance().addresses().portal : "";
        const engine::Point centre = layer->globalToLocal({400.0f, 240.0f});
        for (AdKestoImage** popup : {&_installPopup, &_runPopup}) {
            auto made = std::make_unique<AdKestoImage>(Assets::picture(Assets::getAdfree(), "xBtnA0000"), portal);
            made->setPosition(centre.x, centre.y);
            *popup = layer->addChild(std::move(made));
        }
    }
    _installPopup->hide();
    _runPopup->hide();
    _install_reward_type = -1;
    _install_select_app = -1;
    if (!_install_applist.is_array()) return;
    ContactMgr& contacts = ContactMgr::getInstance();
    const int count = static_cast<int>(_install_applist.size());

    for (int i = 0; i < count; ++i) {
        const Json& app = _install_applist[static_cast<std::size_t>(i)];
        if (!eligible(app) || !yes(app, crossPromotion::kInstallReward)) continue;
        const std::string package = textOf(app, crossPromotion::kPackage);
        if (!contacts.isInstalledApp(package)) {
            _install_reward_type = 1;
            _install_select_app = i;
            const std::string picture =
                pictureOf(app, crossPromotion::kInstallPicture, crossPromotion::kInstallPictureEnglish);
            _installPopup->initData(picture, package, 1, textOf(app, crossPromotion::kInstallLink), 1);
            break;
        }
        if (_adKestoChkClickInstallFlag) {
            claimInstall(i);
            return;
        }
    }
    if (_install_reward_type != -1) return;

    for (int i = 0; i < count; ++i) {
        const Json& app = _install_applist[static_cast<std::size_t>(i)];
        const std::string package = textOf(app, crossPromotion::kPackage);
        if (!eligible(app) || !yes(app, crossPromotion::kRunReward) || !contacts.isInstalledApp(package)) continue;
        if (_adKestoChkClickInstallFlag) {
            claimInstall(i);
            return;
        }
        if (!contacts.isRunningApp(package)) {
            _install_reward_type = 2;
            _install_select_app = i;
            const std::string picture = pictureOf(app, crossPromotion::kRunPicture, crossPromotion::kRunPictureEnglish);
            _runPopup->initData(picture, package, 2, "", 3);
            break;
        }
    }
}

void AdMgr::claimInstall(int index) {
    _install_reward_type = 1;
    _install_select_app = index;
    _adKestoChkClickInstallFlag = false;
    _adKestoChkInstallFlag = true;
    activeAdKesto();
}

std::string AdMgr::selectedPackage() const {
    if (_install_select_app < 0 || !_install_applist.is_array() ||
        _install_select_app >= static_cast<int>(_install_applist.size())) {
        return {};
    }
    return textOf(_install_applist[static_cast<std::size_t>(_install_select_app)], crossPromotion::kPackage);
}

AdKestoImage* AdMgr::openPopup() const {
    for (AdKestoImage* popup : {_installPopup, _runPopup}) {
        if (popup != nullptr && popup->visible()) return popup;
    }
    return nullptr;
}

void AdMgr::showAdKestoPopup() {
    if (_install_reward_type == 1) _installPopup->init();
    if (_install_reward_type == 2) _runPopup->init();
}

void AdMgr::activeAdKesto() {
    const std::string package = selectedPackage();
    if (_adKestoChkInstallFlag && !package.empty() && ContactMgr::getInstance().isInstalledApp(package)) {
        _adKestoChkInstallFlag = false;
        if (_installPopup != nullptr) _installPopup->hide();
        reportAdKesto(protocol::flag::kInstallReward, package, 1, 1);
        _install_reward_type = -1;
        grantedRuby();
    }
    if (_readyRunRewardeFlag) {
        _readyRunRewardeFlag = false;
        _install_reward_type = -1;
        grantedRuby();
    }
}

void AdMgr::grantedRuby() {
    juggler().delayedCall(
        [this] {
            if (_host != nullptr) _host->refreshRuby();
        },
        RUBY_REFRESH_DELAY, _life.watch());
    ContactMgr::getInstance().toastMsg(Main::isKorean() ? "이벤트 보상이 지급되었습니다." : "Event ruby received!");
}

void AdMgr::reportAdKesto(const std::string& flag, const std::string& package, int rewardType, int rewardCode) {
    if (_host != nullptr) _host->reportAdKesto(flag, package, rewardType, rewardCode);
}

}  // namespace petalia
