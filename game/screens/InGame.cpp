#include "game/screens/InGame.h"

#include "engine/anim/Juggler.h"
#include "engine/event/Event.h"
#include "engine/platform/Random.h"
#include "game/Game.h"
#include "game/app/Runtime.h"
#include "game/objects/AssetsFloorArt.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/objects/Deco.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/FloorObject.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/Phone.h"

namespace petalia {

namespace {
constexpr float kReadyX = 400;
constexpr float kReadyY = 240;
constexpr double kReadyGrow = 0.7;
constexpr double kReadyHold = 1.0;
constexpr double kReadyShrink = 0.3;
constexpr double kEndGameDelay = 3.0;
constexpr int kFramesPerMinute = 1800;
constexpr int kFramesPerSecond = 30;
constexpr int SOUND_SHOP_CLOSES = 1;
constexpr int kDayMusicCount = 4;
}  // namespace

InGame::InGame() { setVisible(false); }

InGame::~InGame() = default;

void InGame::setServices(const DayServices& services) { _services = services; }

void InGame::setUp() {
    if (_built) return;
    _built = true;
    if (_services.juggler == nullptr) _services.juggler = &runtime().juggler();
    if (_services.random == nullptr) _services.random = &runtime().random;
    if (_services.art == nullptr) {
        _ownArt = std::make_unique<AssetsFloorArt>();
        _services.art = _ownArt.get();
    }
    _aStar.setMap(FloorGrid::mapArr());
    drawGame();
}

void InGame::initialize(bool friFlag, int friLevel, const std::string& friItem, const std::string& friFlower,
                        const std::string& nick) {
    setUp();
    cancelDayCalls();
    setVisible(true);
    _gameState = GAME_READY;
    _friFlag = friFlag;
    if (friFlag) {
        _friNick = nick;
        ItemMgr::getInstance().setData(friItem);
        PlantMgr::getInstance().setData(friFlower);
        (void)friLevel;  // shown by the heads-up bar of a visit
    }
    initGame();
    if (!_tickAttached) {
        _tickAttached = true;
        _tickListener = addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event& event) {
            onGameTick(static_cast<engine::EnterFrameEvent&>(event).passedTime());
        });
    }
}

void InGame::initGame() {
    _pauseFlag = false;
    updateGame();
    if (!_friFlag) {
        if (getLevel() <= 1) {
            const bool named = ConnectMgr::hasInstance() && !ConnectMgr::getInstance().getNick().empty();
            if (named) {
                endShop();
            } else {
                showPopup("setup");
            }
        } else {
            startShop();
        }
    }
    setDepOrder();
}

void InGame::disposeTemporarily() {
    cancelDayCalls();
    destroyEvent();
    if (_tickAttached) {
        removeEventListener(_tickListener);
        _tickAttached = false;
    }
    setVisible(false);
}

void InGame::updateGame() {
    initTime();
    for (Deco* deco : _decos) deco->init();
    for (FloorObject* object : _allObj) object->init();
    initFloor();
    _lumi->init();
    initCus();
}

void InGame::initTime() {
    _gTime = 0;
    _gMaxTime = DAY_FRAMES;
    setTimer();
}

void InGame::showPopup(const std::string& type, const std::any& data) {
    if (_game != nullptr) _game->showPopup(type, data);
}

void InGame::startShop() {
    _gameState = GAME_SHOP;
    _tutoFlag = false;
    if (SoundMgr::hasInstance()) {
        SoundMgr::getInstance().stopAll();
        SoundMgr::getInstance().playMusic(SoundMgr::BGM0);
    }
    if (_game != nullptr) _game->visibleAdMask(false);
    setDepOrder();
}

void InGame::endShop() {
    _gameState = GAME_READY;
    _curBgm = SoundMgr::BGM1 + random().below(kDayMusicCount);
    if (SoundMgr::hasInstance()) {
        SoundMgr::getInstance().stopAll();
        SoundMgr::getInstance().playMusic(_curBgm);
    }
    readyGame();
}

void InGame::readyGame() {
    juggler().removeTweens(_readyImg);
    _readyImg->setPosition(kReadyX, kReadyY);
    _readyImg->setScale(0.5f);
    _readyImg->setAlpha(1);
    _readyImg->setVisible(true);
    juggler().tween(_readyImg, kReadyGrow, {{"scale", 1.0f}}, engine::TweenOptions().withEase(&engine::Ease::elasticOut));
    const auto life = lifeWatch();
    _dayCalls.push_back(juggler().delayedCall(
        [this, life] {
            if (!life.expired()) readyGameNext();
        },
        kReadyHold));
}

void InGame::readyGameNext() {
    juggler().tween(_readyImg, kReadyShrink, {{"scale", 0.5f}, {"alpha", 0.0f}},
                    engine::TweenOptions().withEase(&engine::Ease::backIn));
    const auto life = lifeWatch();
    _dayCalls.push_back(juggler().delayedCall(
        [this, life] {
            if (!life.expired()) startGame();
        },
        kReadyShrink));
}

void InGame::startGame() {
    if (_game != nullptr) _game->visibleAdMask(false);
    _dayCalls.clear();  // the ready sign's calls are done
    _gameState = GAME_PLAY;
    _readyImg->setVisible(false);
    _clearFlag = false;
    _isBug = false;
    _nowDest = nullptr;
    _lumiPath.clear();
    setPathChk();
    _dayExp.set(0);
    _dayGold.set(0);
    _backupGold.set(_gold.get());
    _dcnt = 0;
    initMoveCus();
    _orderList = {};
    initEvent();
}

void InGame::onGameTick(double passedTime) {
    _seconds += passedTime;
    _clockPending += passedTime;
    switch (_gameState) {
        case GAME_READY:
        case GAME_OVER_READY:
        case GAME_SHOP:
            advanceClock();
            return;
        default:
            break;
    }
    if (_pauseFlag) return;
    checkLongPress();
    ++_dcnt;
    if (_dcnt % FRAME_SKIP == 0) setDepOrder();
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
    if (_clearFlag && _gameState == GAME_PLAY) {
        if (!workersClear() || !_phone->isClear()) return;
        if (_cusCnt == _cusOutCnt) gotoClear();
    }
}

void InGame::chkInCus() {
    ++_gTime;
    if (_gTime == _gMaxTime) {
        _clearFlag = true;
        playSound(SOUND_SHOP_CLOSES);
    }
    if (_gTime <= _gMaxTime) advanceSpawner();
    setTimer();
}

std::pair<int, int> InGame::timeLeft() const {
    const int remaining = std::max(0, _gMaxTime - _gTime);
    return {remaining / kFramesPerMinute, (remaining / kFramesPerSecond) % 60};
}

void InGame::setTimer() {
    const auto [minutes, seconds] = timeLeft();
    if (_hud != nullptr) _hud->setTimer(minutes, seconds);
}

void InGame::gotoClear() {
    _gameState = GAME_OVER_READY;
    destroyEvent();
    _lumi->startWork(Lumi::WORK_GOOD);
    _phone->init();
    const auto life = lifeWatch();
    _dayCalls.push_back(juggler().delayedCall(
        [this, life] {
            if (!life.expired()) endGame();
        },
        kEndGameDelay));
    if (_game != nullptr) _game->visibleAdMask(true);
}

void InGame::cancelDayCalls() {
    if (_services.juggler != nullptr) {
        for (const auto id : _dayCalls) juggler().removeByID(id);
        juggler().removeTweens(_readyImg);
    }
    _dayCalls.clear();
    if (_readyImg != nullptr) _readyImg->setVisible(false);
}

void InGame::endGame() {
    _dayCalls.clear();
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().stopAll();
}

void InGame::pauseGame() {
    if (_pauseFlag) return;
    _pauseFlag = true;
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().pauseSound();
    if (_game != nullptr) _game->visibleAdMask(true);
}

void InGame::continueGame() {
    _pauseFlag = false;
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().continueSound();
    if ((_gameState == GAME_PLAY || _gameState == GAME_SHOP) && _game != nullptr) _game->visibleAdMask(false);
}

void InGame::completeTuto() {
    // The tutorial is not part of the day yet; without it there is nothing to move on.
}

void InGame::advanceClock() {
    _worldClock.advanceTime(_clockPending);
    _clockPending = 0;
}

void InGame::playSound(int id) const {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playSound(id);
}

void InGame::playCSound(int id) const {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playCSound(id);
}

}  // namespace petalia
