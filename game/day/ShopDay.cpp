/*
 * Runs the day's clock and state machine. `setUp` must come first, since `updateGame`, `update`
 * and `gotoClear` use objects that it builds. While the state is GAME_PLAY, `update` counts the
 * frame, lets customers, workers and floor objects act, then tests whether a closed shop has
 * emptied; in other states it just advances the skeletons.
 */
#include "game/day/ShopDay.h"

#include <algorithm>

#include "engine/platform/Random.h"
#include "game/manager/SoundIds.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/Alba.h"
#include "game/objects/Deco.h"
#include "game/objects/FloorObject.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/Phone.h"

namespace petalia {

namespace {
constexpr int kFramesPerMinute = 1800;
constexpr int kFramesPerSecond = 30;
constexpr int kDayMusicCount = 4;
}  // namespace

ShopDay::ShopDay(engine::DisplayObjectContainer& floor) : _container(floor) {}

ShopDay::~ShopDay() = default;

// The services are stored before `drawGame`, which already reads `art()` from them.
void ShopDay::setUp(const DayServices& services) {
    if (_built) return;
    _built = true;
    _services = services;
    _aStar.setMap(FloorGrid::mapArr());
    drawGame();
}

void ShopDay::updateGame() {
    initTime();
    for (Deco* deco : _decos) deco->init();
    for (FloorObject* object : _allObj) object->init();
    initFloor();
    _lumi->init();
    for (Alba* alba : _vAlba) alba->init();
    initCus();
}

void ShopDay::initTime() {
    _gTime = 0;
    _gMaxTime = DAY_FRAMES;
    setTimer();
}

void ShopDay::enterShop() {
    _gameState = GAME_SHOP;
    _tutoFlag = false;
}

void ShopDay::enterReady() { _gameState = GAME_READY; }

int ShopDay::drawDayMusic() {
    _curBgm = SoundMgr::BGM1 + random().below(kDayMusicCount);
    return _curBgm;
}

void ShopDay::startGame() {
    _gameState = GAME_PLAY;
    _clearFlag = false;
    _isBug = false;
    dropErrands();
    _dayExp.set(0);
    _dayGold.set(0);
    _backupGold.set(_gold.get());
    _dcnt = 0;
    initMoveCus();
    _orderList = {};
}

// Both the current errand and the queue are emptied before `setPathChk`, so it clears the marks on
// the floor objects.
void ShopDay::dropErrands() {
    _nowDest = nullptr;
    _lumiPath.clear();
    setPathChk();
}

void ShopDay::update(double passedTime) {
    _clockPending += passedTime;
    if (_gameState != GAME_PLAY) {
        advanceClock();
        return;
    }
    if (_pauseFlag) return;
    ++_dcnt;
    if (_dcnt % FRAME_SKIP == 0) setDepOrder();
    // Skeletons advance on one play frame in three, by the time gathered: three frames of 1/30 s
    // give one step of 0.1 s.
    if (_dcnt % CLOCK_SKIP == 0) advanceClock();
    if (_dcnt % BUG_SKIP == 0) checkBugWarning();
    chkInCus();
    updateCustomers();
    updateWorkers();
    if (!_tutoFlag) {
        for (Flowerbq* bucket : _vFlower) bucket->update();
        for (Flowerpot* pot : _vFPot) pot->update();
    }
    _phone->update();
    _lumi->update();
    // The state is tested again because the updates above may have changed it.
    if (_clearFlag && _gameState == GAME_PLAY) {
        if (!workersClear() || !_phone->isClear()) return;
        if (_cusCnt == _cusOutCnt) gotoClear();
    }
}

void ShopDay::chkInCus() {
    // The count passes `_gMaxTime` once, so the closing sound plays once. `runOutClock` jumps past
    // that value, so it neither triggers the sound nor sets `_clearFlag`.
    ++_gTime;
    if (_gTime == _gMaxTime) {
        _clearFlag = true;
        playSound(sfx::SHOP_CLOSES);
    }
    if (_gTime <= _gMaxTime) advanceSpawner();
    setTimer();
}

// With 3600 frames left this gives 2:00, with 1835 it gives 1:01. The clamp holds 0:00 while late
// customers are served.
std::pair<int, int> ShopDay::timeLeft() const {
    const int remaining = std::max(0, _gMaxTime - _gTime);
    return {remaining / kFramesPerMinute, (remaining / kFramesPerSecond) % 60};
}

void ShopDay::setTimer() {
    const auto [minutes, seconds] = timeLeft();
    if (_view != nullptr) _view->setTimer(minutes, seconds);
}

// Leaving GAME_PLAY first keeps `update` from ending the day again.
void ShopDay::gotoClear() {
    _gameState = GAME_OVER_READY;
    _lumi->startWork(Lumi::WORK_GOOD);
    for (Alba* alba : _vAlba) alba->startWork("good");
    _phone->init();
    if (_view != nullptr) _view->dayCleared();
}

void ShopDay::completeTuto() {
    if (_view != nullptr) _view->completeTuto();
}

void ShopDay::runOutClock() {
    _gTime = _gMaxTime + 1;
    setTimer();
}

void ShopDay::advanceClock() {
    _worldClock.advanceTime(_clockPending);
    _clockPending = 0;
}

void ShopDay::playSound(int id) const {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playSound(id);
}

void ShopDay::playCSound(int id) const {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playCSound(id);
}

}  // namespace petalia
