#include <memory>

#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "game/manager/EvtMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/screens/InGame.h"
#include "game/ui/PopManage.h"
#include "game/ui/PopPlantList.h"
#include "game/ui/PopRandPlant.h"
#include "game/ui/PopShop.h"
#include "game/ui/PopStrongPlant.h"
#include "game/util/Touches.h"

namespace petalia {

namespace {
ConnectMgr* connect() { return ConnectMgr::hasInstance() ? &ConnectMgr::getInstance() : nullptr; }
constexpr float kUpgradeShopY = 220;
}  // namespace

void InGame::buildShopPopups() {
    ShopDay& day = *_day;
    ShopActions actions;
    actions.gold = [&day] { return day.getGold(); };
    actions.ruby = [&day] { return day.getRuby(); };
    actions.volume = [&day](int tab) {
        return tab == 1 ? day.getVolume1() : tab == 2 ? day.getVolume2() : tab == 3 ? day.getVolume3() : 0;
    };
    actions.setGold = [&day](int gold) { day.setGold(gold); };
    actions.updateGame = [this] { updateGame(); };
    actions.showPopup = [this](const std::string& key, const std::any& data) { showPopup(key, data); };
    actions.save = [](const action::Save& request) {
        if (connect() != nullptr) connect()->startConn(request);
    };
    actions.saveFlowers = [] {
        if (connect() != nullptr) connect()->startConn(action::FlowerSave{});
    };
    // After the popup that asked, the management list and the floor follow the plants the
    // answer brought.
    const auto thenFollowPlants = [this](auto done) {
        return engine::whileAlive(lifeWatch(), [this, done = std::move(done)](const auto& answer) {
            if (done) done(answer);
            _popManage->update();
            updateGame();
        });
    };
    actions.randPlant = [thenFollowPlants](const action::RandPlant& request, action::Completion<action::RandPlant> done) {
        if (connect() != nullptr) connect()->startConn(request, thenFollowPlants(std::move(done)));
    };
    actions.strongPlant = [thenFollowPlants](const action::StrongPlant& request,
                                             action::Completion<action::StrongPlant> done) {
        if (connect() != nullptr) connect()->startConn(request, thenFollowPlants(std::move(done)));
    };
    actions.answered = [] { return connect() == nullptr || (!connect()->inFlight() && connect()->getConnFlag()); };
    actions.showRandPlant = [this](int tab) { showRandPlant(tab); };
    actions.showStrongPlant = [this](int index) { showStrongPlant(index); };
    actions.showPopManage = [this] { showPopManage(); };
    actions.listClosed = [this] { releaseFloor(); };
    actions.createParticle = [this](float x, float y) { createParticle(x, y); };
    actions.visiting = [this] { return _friFlag; };
    actions.slotEvent = [] { return EvtMgr::hasInstance() && EvtMgr::getInstance().hasEvt("addSlot"); };

    // Full-screen ones at the origin, boxes centred on the stage; the upgrade shop stands a little
    // higher, clear of the bar.
    _popPlantList = addChild(std::make_unique<PopPlantList>(actions));
    _popManage = addChild(std::make_unique<PopManage>(actions));
    _popShop = addChild(std::make_unique<PopShop>(actions));
    _popShop->setPosition(GAME_WIDTH / 2.0F, kUpgradeShopY);
    for (engine::Sprite* centred : std::initializer_list<engine::Sprite*>{
             _popRandPlant = addChild(std::make_unique<PopRandPlant>(actions)),
             _popStrongPlant = addChild(std::make_unique<PopStrongPlant>(actions))}) {
        centred->setPosition(GAME_WIDTH / 2.0F, GAME_HEIGHT / 2.0F);
    }
}

void InGame::openShopPopup(const std::string& type, const std::any& data) {
    if (_popShop == nullptr) return;
    const int* at = std::any_cast<int>(&data);
    if (type == "shop" && at != nullptr) {
        _popShop->init(*at);
    } else if (type == "plantList" && at != nullptr) {
        _popPlantList->init(*at);
        // A touch on the floor (its picture or whatever stands on it) outside the strip closes it.
        engine::Image* floor = _day->getFloor();
        if (floor != nullptr && _floorLayer != nullptr && _floorCloseListener == 0) {
            floor->setTouchable(true);
            _floorCloseListener = onTouchEnded(_floorLayer, [this] { _popPlantList->close(); });
        }
    } else if (type == "manage") {
        _popManage->init();
    }
}

void InGame::releaseFloor() {
    if (engine::Image* floor = _day->getFloor(); floor != nullptr && _floorCloseListener != 0) {
        _floorLayer->removeEventListener(_floorCloseListener);
        floor->setTouchable(false);
    }
    _floorCloseListener = 0;
}

void InGame::closeShopPopups() {
    if (_popPlantList != nullptr) _popPlantList->destroy();
    if (_popManage != nullptr) _popManage->destroy();
    if (_popRandPlant != nullptr) _popRandPlant->destroy();
    if (_popStrongPlant != nullptr) _popStrongPlant->destroy();
}

void InGame::showPopManage() { openShopPopup("manage"); }

void InGame::showRandPlant(int cate) {
    if (_popRandPlant != nullptr) _popRandPlant->init(cate);
}

void InGame::showStrongPlant(int index) {
    if (_popStrongPlant != nullptr) _popStrongPlant->init(index);
}

}  // namespace petalia
