#include "game/objects/PlantPlace.h"

#include "engine/anim/Juggler.h"
#include "engine/platform/Random.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/objects/Alba.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"
#include "game/objects/PopOrder.h"
#include "game/day/ShopDay.h"

namespace petalia {

namespace {
constexpr double kFadeDelay = 0.5;
constexpr double kFadeTime = 1.0;
}  // namespace

PlantPlace::PlantPlace(ShopDay& day, int pos, int dx, int dy) : FloorObject(day, dx, dy), _pos(pos) {}

void PlantPlace::initTimers(int patience, int requestDelay, int pestBase, double pestSpread) {
    const ItemMgr& items = ItemMgr::getInstance();
    _wTime = patience;
    _pTime = std::max(1, patience / 8);
    _orderTime = requestDelay;
    _addBugTime = ItemData::valueAt(items.getItemEff(ItemMgr::PESTICIDE).etc, items.getItem(ItemMgr::PESTICIDE));
    _bugTime = static_cast<int>(pestBase + pestSpread * _day.random().next() + 10 * _addBugTime);
}

void PlantPlace::takeOwnedPlant(int plantPos) {
    _plant.reset();
    if (auto record = PlantMgr::getInstance().getDataByPos(_pos)) {
        _plant = std::make_shared<Plant>(std::move(record), plantPos);
        _plant->time = static_cast<int>(_orderTime - _day.random().next() * _orderTime);
    }
}

void PlantPlace::update() {
    if (_plant == nullptr) return;
    if (!_plant->bug && _plant->data->bloom != PlantMyData::FULL_BLOOM) {
        ++_plant->bugTime;
        if (_plant->bugTime == _bugTime) setBug();
    }
    ++_plant->time;
    if (_plant->state == Plant::WAIT) {
        if (_plant->time == _orderTime) order();
    } else {
        _bubble->setBg(_plant->time / _pTime);
        if (_plant->time == _wTime) {
            _bubble->setVisible(false);
            wilt();
        }
    }
}

void PlantPlace::setBug() {
    if (_plant == nullptr) return;
    _plant->bugTime = 0;
    _bugTime = nextPestDelay();
    _plant->bug = true;
    // A fade still running from the last pesticide must not hide the new pests.
    _day.juggler().removeByID(_fadeCall);
    _day.juggler().removeTweens(_bugClip);
    _bugClip->setAlpha(1);
    _bugClip->playLoop();
}

void PlantPlace::showBugBubble() {
    if (_plant == nullptr) return;
    _plant->time = 0;
    _plant->state = Plant::BUBBLE;
    _plant->order = ItemMgr::PESTICIDE;
    _bubble->setBg(0);
    _bubble->setObj(ItemMgr::PESTICIDE);
    _bubble->open();
}

bool PlantPlace::actAlba(const Alba& alba) {
    if (_plant == nullptr) return false;
    bool cared = false;
    if (_plant->order != 0 && alba.chkSendHand(_plant->order)) {
        _bubble->setVisible(false);
        if (_plant->order == workerCareItem()) {
            _day.incDayExp(1);
            playWorkerCare();
            cared = true;
        } else if (_plant->order == ItemMgr::PESTICIDE) {
            killPests(false);
        }
        requestMet();
    }
    if (_plant->bug && alba.chkSendHand(ItemMgr::PESTICIDE)) killPests(true);
    return cared;
}

void PlantPlace::openBubble(int sound) {
    _bubble->setBg(_plant->time / _pTime);
    _bubble->setObj(_plant->order);
    _bubble->open();
    _day.playSound(sound);
}

void PlantPlace::requestMet() {
    _plant->time = 0;
    _plant->order = 0;
    _plant->state = Plant::WAIT;
}

void PlantPlace::killPests(bool withExp) {
    if (withExp) _day.incDayExp(1);
    _pesticideClip->playOnce();
    _day.playSound(sfx::PESTICIDE);
    _plant->bug = false;
    _plant->bugTime = 0;
    _day.juggler().removeByID(_fadeCall);
    _fadeCall = _day.juggler().delayedCall(
        [this] {
            _day.playSound(sfx::PESTS_GONE);
            _day.juggler().tween(_bugClip, kFadeTime, {{"alpha", 0.0f}},
                                  engine::TweenOptions().withOnComplete(engine::whileAlive(lifeWatch(), [this] {
                                      _bugClip->hideClip();
                                      _bugClip->setAlpha(1);
                                  })));
        },
        kFadeDelay, lifeWatch());
}

void PlantPlace::hidePests() {
    _day.juggler().removeByID(_fadeCall);
    _day.juggler().removeTweens(_bugClip);
    _bugClip->setAlpha(1);
    _bugClip->hideClip();
}

void PlantPlace::rebuildPesticideClip(float y) {
    const ItemMgr& items = ItemMgr::getInstance();
    const std::string prefix = "pAni" + std::to_string(items.getCurrentFrm(ItemMgr::PESTICIDE));
    const std::ptrdiff_t index = _pesticideClip != nullptr ? getChildIndex(_pesticideClip) : -1;
    if (_pesticideClip != nullptr) removeChild(_pesticideClip);
    _pesticideClip = addClip(prefix, 12);
    _pesticideClip->setY(y);
    if (index >= 0) setChildIndex(_pesticideClip, static_cast<std::size_t>(index));
}

}  // namespace petalia
