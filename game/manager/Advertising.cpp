#include "game/manager/Advertising.h"

#include "game/Main.h"
#include "game/manager/AdMgr.h"
#include "game/manager/GCMMgr.h"
#include "game/manager/HouseAdMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/net/ServerAnswer.h"
#include "game/ui/AdKestoImage.h"
#include "game/ui/PopCharge.h"
#include "game/ui/PopExit.h"
#include "protocol/Wire.h"

namespace petalia {

using Json = nlohmann::json;

class Advertising::Host final : public AdHost {
public:
    explicit Host(AdvertisingShell shell) : _shell(std::move(shell)) {}
    void setVisibleGame(bool visible) override {
        if (_shell.setVisibleGame) _shell.setVisibleGame(visible);
    }
    void toggleExit() override {
        if (PopExit* popup = exitPopup()) popup->init();
    }
    void loadExitIcons(const Json& list) override {
        if (PopExit* popup = exitPopup()) popup->loadIcon(list);
    }
    void reportAdKesto(const std::string& flag, const std::string& package, int type, int code) override {
        if (ConnectMgr::hasInstance()) ConnectMgr::getInstance().connAdKesto(flag, package, type, code);
    }
    void refreshRuby() override {
        if (ConnectMgr::hasInstance()) ConnectMgr::getInstance().startConn(action::RubyInfo{});
    }
    engine::DisplayObjectContainer* popupLayer() override { return _shell.gameRoot ? _shell.gameRoot() : nullptr; }

private:
    [[nodiscard]] PopExit* exitPopup() const { return _shell.exitPopup ? _shell.exitPopup() : nullptr; }

    AdvertisingShell _shell;
};

Advertising::Advertising(AdvertisingShell shell, const DeviceServices& services)
    : _host(std::make_unique<Host>(std::move(shell))),
      _adMgr(std::make_unique<AdMgr>()),
      _offerwallMgr(std::make_unique<OfferwallMgr>(services.offerwalls)),
      _gcmMgr(std::make_unique<GCMMgr>()),
      _services(services) {
    _adMgr->setHost(_host.get());
    _adMgr->setNetwork(services.ads);
}

Advertising::~Advertising() = default;

void Advertising::start() {
    if (!Main::adFlag) return;
    _adMgr->preLoad();
    if (!Main::debug) _gcmMgr->init(_services.push);
    _offerwallMgr->init(Main::debug);
}

void configureAdvertising(const Json& result) {
    if (!result.is_object()) return;
    if (HouseAdMgr::hasInstance()) {
        namespace member = protocol::member;
        const auto path = result.find(member::kHouseAdPath);
        const auto* text = path != result.end() ? path->get_ptr<const std::string*>() : nullptr;
        HouseAdMgr::getInstance().init(result.value(member::kHouseAdList, Json::array()), text != nullptr ? *text : "",
                                       clampedIntMember(result, member::kHouseAdSeconds).value_or(10),
                                       numberMember(result, member::kHouseAlertProbability).value_or(0));
    }
    if (AdMgr::hasInstance()) AdMgr::getInstance().init(result);
}

Json dumpAdvertising(const AdvertisingSurfaces& surfaces) {
    Json ads;
    if (AdMgr::hasInstance()) {
        const AdMgr& ad = AdMgr::getInstance();
        ads["banner"] = {{"allowed", ad.isBanner()}, {"shown", ad.bannerShown()}, {"position", ad.bannerPos()}};
        ads["fullScreen"] = ad.fullScreenShowing().empty() ? Json(nullptr) : Json(ad.fullScreenShowing());
        const AdKestoImage* popup = ad.openPopup();
        ads["crossPromotion"] = {{"rewardType", ad.installRewardType()},
                                 {"package", ad.selectedPackage()},
                                 {"open", popup != nullptr},
                                 {"picture", popup != nullptr && popup->hasPicture()}};
    } else {
        ads["banner"] = nullptr;
        ads["fullScreen"] = nullptr;
        ads["crossPromotion"] = nullptr;
    }
    ads["adMask"] = surfaces.adMaskShown;
    const PopExit* exit = PopExit::hasInstance() ? &PopExit::getInstance() : nullptr;
    ads["exit"] = exit != nullptr && exit->isOpen() ? Json{{"frame", exit->boardFrame()}, {"icons", exit->shownIcons()}}
                                                    : Json(nullptr);
    const HouseAdMgr* house = HouseAdMgr::hasInstance() ? &HouseAdMgr::getInstance() : nullptr;
    const HouseAdEntry* shown = house != nullptr ? house->shown() : nullptr;
    ads["houseAd"] = shown != nullptr ? Json{{"code", shown->code}, {"index", house->index()}} : Json(nullptr);
    const PopCharge* charge = surfaces.charge;
    if (charge != nullptr && charge->isOpen()) {
        Json rows = Json::array();
        if (charge->tab() == "gold") {
            for (const auto& rate : PopCharge::RATES) rows.push_back({{"ruby", rate.rubies}, {"gold", rate.gold}});
        }
        ads["charge"] = {{"tab", charge->tab()}, {"selectedRow", charge->selectedRow()}, {"rows", rows}};
    } else {
        ads["charge"] = nullptr;
    }
    if (GCMMgr::hasInstance()) {
        const GCMMgr& push = GCMMgr::getInstance();
        ads["push"] = {{"active", push.getActive()},
                       {"registered", !push.deviceId().empty()},
                       {"received", push.received()},
                       {"payload", push.payload()}};
    } else {
        ads["push"] = nullptr;
    }
    return ads;
}

}  // namespace petalia
