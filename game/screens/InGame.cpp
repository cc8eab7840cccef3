#include "game/screens/InGame.h"

#include "engine/anim/Juggler.h"
#include "engine/event/Event.h"
#include "engine/platform/Random.h"
#include "game/Game.h"
#include "game/app/Runtime.h"
#include "game/objects/AssetsFloorArt.h"
#include "game/manager/AdMgr.h"
#include "game/manager/HouseAdMgr.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/objects/Alba.h"
#include "game/objects/Deco.h"
#include "game/objects/Flowerbq.h"
#include "game/objects/FloorObject.h"
#include "game/objects/Flowerpot.h"
#include "game/objects/Lumi.h"
#include "game/objects/Phone.h"
#include "game/effect/PoolParticle.h"
#include "game/manager/EvtMgr.h"
#include "game/objects/BuyObj.h"
#include "game/objects/hud/Alert.h"
#include "game/objects/hud/InterLow.h"
#include "game/objects/hud/NumObj.h"
#include "game/ui/PopPause.h"
#include "game/ui/PopResult.h"

namespace petalia {

namespace {
constexpr float kReadyX = 400;
constexpr float kReadyY = 240;
constexpr double kReadyGrow = 0.7;
constexpr double kReadyHold = 1.0;
constexpr double kReadyShrink = 0.3;
constexpr double kEndGameDelay = 3.0;
constexpr double kFirstTutorialStep = 0.5;
constexpr int kFramesPerMinute = 1800;
constexpr int kFramesPerSecond = 30;
constexpr int SOUND_SHOP_CLOSES = 1;
constexpr int kDayMusicCount = 4;
constexpr float kBarY = 440;
constexpr float kAlertX = 400;
constexpr float kWarningX = 400, kWarningY = 240;

// The screen's own bar and pest sign, as what the day reports its clock and alarm to.
class ScreenHud final : public DayHud {
public:
    ScreenHud(InterLow& bar, WarningObj& warning) : _bar(bar), _warning(warning) {}
    void setTimer(int minutes, int seconds) override { _bar.setTimer(minutes, seconds); }
    void showBugWarning() override { _warning.show(); }

private:
    InterLow& _bar;
    WarningObj& _warning;
};

ConnectMgr* connection() { return ConnectMgr::hasInstance() ? &ConnectMgr::getInstance() : nullptr; }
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
    // The bar and the popups draw from the asset registry; the floor alone needs none. The
    // markers stand over the bar's icon board, which covers some of the objects they upgrade,
    // and under the popups, which may open over the shop mode.
    const bool pictures = hasRuntime();
    if (pictures) buildBar();
    drawShop();
    if (pictures) buildPopups();
    makeParticlePool();
}

void InGame::buildBar() {
    InterLowActions bar;
    bar.saveEndShop = [this] { saveEndShop(); };
    bar.pauseGame = [this] { pauseGame(); };
    bar.backHome = [this] { backHome(); };
    bar.showPopManage = [this] { showPopManage(); };
    bar.setBuyObj = [this](const std::string& view) { setBuyObj(view); };
    bar.showPopup = [this](const std::string& key) { showPopup(key); };
    bar.sendInviteMsg = [this] {
        if (_game != nullptr) _game->sendInviteMsg();
    };
    bar.boardOpen = [] { return connection() != nullptr ? connection()->boardOpen() : std::string(); };
    bar.hasEvt = [](const std::string& type) { return EvtMgr::hasInstance() && EvtMgr::getInstance().hasEvt(type); };
    bar.getInvite = [] { return connection() != nullptr && connection()->getInvite(); };
    bar.setInvite = [](bool open) {
        if (connection() != nullptr) connection()->setInvite(open);
    };
    bar.startConn = [](const std::string& type) {
        if (connection() != nullptr) connection()->startConn(type);
    };
    bar.linkBoard = [] {
        if (connection() != nullptr) connection()->linkBoard();
    };

    _alert = addChild(std::make_unique<Alert>());
    _alert->setX(kAlertX);
    _warning = addChild(std::make_unique<WarningObj>());
    _warning->setPosition(kWarningX, kWarningY);
    _interLow = addChild(std::make_unique<InterLow>(std::move(bar)));
    _interLow->setPosition(0, kBarY);
    if (_hud == nullptr) {
        _ownHud = std::make_unique<ScreenHud>(*_interLow, *_warning);
        _hud = _ownHud.get();
    }
}

void InGame::buildPopups() {
    PopResultActions result;
    result.getDayExp = [this] { return getDayExp(); };
    result.incDayExp = [this](int n) { incDayExp(n); };
    result.incExp = [this](int n) { return incExp(n); };
    result.getDayGold = [this] { return getDayGold(); };
    result.getLevel = [this] { return getLevel(); };
    result.incGold = [this](int n) { incGold(n); };
    result.setDayGoldBack = [this](int n) { setDayGoldBack(n); };
    result.save = [](int dayGold) {
        if (connection() != nullptr) connection()->startConn("save", dayGold);
    };
    result.updateGame = [this] { updateGame(); };
    result.startShop = [this] { startShop(); };
    result.showHouseAd = [] {
        if (HouseAdMgr::hasInstance()) HouseAdMgr::getInstance().show();
    };
    result.hideHouseAd = [] {
        if (HouseAdMgr::hasInstance()) HouseAdMgr::getInstance().hide();
    };
    result.showFullBanner = [] {
        if (AdMgr::hasInstance()) (void)AdMgr::getInstance().showFullBanner();
    };
    _popResult = addChild(std::make_unique<PopResult>(std::move(result)));

    PopPauseActions pause;
    pause.continueGame = [this] { continueGame(); };
    pause.homeGame = [this] { homeGame(); };
    _popPause = addChild(std::make_unique<PopPause>(std::move(pause)));
}

void InGame::initialize(bool friFlag, int friLevel, const std::string& friItem, const std::string& friFlower,
                        const std::string& nick) {
    setUp();
    cancelDayCalls();
    setVisible(true);
    _gameState = GAME_READY;
    _friFlag = friFlag;
    if (_alert != nullptr) _alert->destroy();
    // A screen started afresh has no day result or pause left over.
    if (_popResult != nullptr) _popResult->destroy();
    if (_popPause != nullptr) _popPause->destroy();
    if (friFlag) {
        if (_interLow != nullptr) {
            _interLow->setLevel(friLevel);
            _interLow->setGold(0);
            _interLow->setRuby(0);
            _interLow->getExpBar().setBar(0);
        }
        _friNick = nick;
        _friLevel = friLevel;
        ItemMgr::getInstance().setData(friItem);
        PlantMgr::getInstance().setData(friFlower);
    } else if (getLevel() > 1) {
        showStartMessages();
        if (AdMgr::hasInstance()) AdMgr::getInstance().showAdKestoPopup();
    }
    initGame();
    if (!_tickAttached) {
        _tickAttached = true;
        _tickListener = addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event& event) {
            onGameTick(static_cast<engine::EnterFrameEvent&>(event).passedTime());
        });
    }
}

void InGame::showStartMessages() {
    ConnectMgr* conn = connection();
    if (conn != nullptr && conn->getAttend()) {
        conn->setAttend(false);
        const bool doubled = EvtMgr::hasInstance() && EvtMgr::getInstance().hasEvt("attend2");
        showPopup("attend", doubled ? 2 : 1);
    }
    // Taken out of the list, so that each notice shows once a run.
    if (EvtMgr::hasInstance()) {
        for (const EvtData& notice : EvtMgr::getInstance().getEvtData("notice", true)) showPopup("notice", notice);
    }
}

void InGame::initGame() {
    _pauseFlag = false;
    if (_interLow != nullptr) _interLow->init();
    destroyPlantObj();
    updateGame();
    if (_friFlag) {
        if (_interLow != nullptr) _interLow->mode("friend");
        if (_alert != nullptr) _alert->init("welcome", _friNick);
        destroyBuyObj();
    } else if (getLevel() <= 1) {
        // The first day starts at once, named or not: the settings popup, where a nickname
        // would be chosen first, is not part of the game yet (the bar's settings button still
        // asks for it).
        endShop();
    } else {
        startShop();
    }
    chkTutorial();
    setDepOrder();
}

void InGame::disposeTemporarily() {
    cancelDayCalls();
    destroyEvent();
    destroyBuyObj();
    destroyPlantObj();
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
    for (Alba* alba : _vAlba) alba->init();
    initCus();
    if (!_friFlag) showPurse();
    const ItemMgr& items = ItemMgr::getInstance();
    for (BuyObj* marker : _buyObjs) {
        if (items.getItem(marker->type()) >= items.getMaxLv(marker->type())) {
            marker->destroy();
        } else {
            marker->update();
        }
    }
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
    if (_interLow != nullptr) {
        _interLow->init();
        _interLow->mode("shop");
    }
    showBuyObj();
    setDepOrder();
}

void InGame::saveEndShop() {
    if (_gameState != GAME_SHOP) return;
    if (ConnectMgr* conn = connection()) conn->startConn("ssave", 0);
}

void InGame::endShop() {
    // A shop save answered late finds the day already under way.
    if (_gameState != GAME_READY && _gameState != GAME_SHOP) return;
    _gameState = GAME_READY;
    if (_interLow != nullptr) {
        _interLow->hideIconBoard();
        _interLow->mode("game");
    }
    removeShop();
    readyGame();
}

void InGame::removeShop() {
    _curBgm = SoundMgr::BGM1 + random().below(kDayMusicCount);
    if (SoundMgr::hasInstance()) {
        SoundMgr::getInstance().stopAll();
        SoundMgr::getInstance().playMusic(_curBgm);
    }
    if (_alert != nullptr) _alert->destroy();
    destroyBuyObj();
    destroyPlantObj();
}

void InGame::homeGame() {
    if (_gameState != GAME_PLAY) return;
    continueGame();
    // The floor stops answering and her errands go with the day.
    destroyEvent();
    _nowDest = nullptr;
    _lumiPath.clear();
    setPathChk();
    updateGame();
    setGold(_backupGold.get());
    destroyBuyObj();
    startShop();
}

void InGame::backHome() {
    if (_game != nullptr) _game->backHome();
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
    if (_tutoFlag) {
        setTutorialLater(kFirstTutorialStep);
    } else {
        initEvent();
    }
}

void InGame::onGameTick(double passedTime) {
    _seconds += passedTime;
    _clockPending += passedTime;
    switch (_gameState) {
        case GAME_READY:
        case GAME_OVER_READY:
            advanceClock();
            return;
        case GAME_SHOP:
            stepParticles();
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
    for (Alba* alba : _vAlba) alba->startWork("good");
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
    if (_popResult != nullptr) _popResult->init();
}

void InGame::pauseGame() {
    if (_pauseFlag) return;
    _pauseFlag = true;
    if (_popPause != nullptr) _popPause->init();
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().pauseSound();
    if (_game != nullptr) _game->visibleAdMask(true);
}

void InGame::continueGame() {
    _pauseFlag = false;
    if (_popPause != nullptr) _popPause->destroy();
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().continueSound();
    if ((_gameState == GAME_PLAY || _gameState == GAME_SHOP) && _game != nullptr) _game->visibleAdMask(false);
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
