#include "game/screens/InGame.h"

#include "engine/display/Image.h"
#include "engine/anim/Juggler.h"
#include "engine/event/Event.h"
#include "engine/platform/Random.h"
#include "game/app/Runtime.h"
#include "game/events/ScreenRequestEvent.h"
#include "game/objects/AssetsFloorArt.h"
#include "game/manager/AdMgr.h"
#include "game/manager/HouseAdMgr.h"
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
#include "game/effect/PoolParticle.h"
#include "game/manager/EvtMgr.h"
#include "game/objects/BuyObj.h"
#include "game/objects/hud/Alert.h"
#include "game/objects/hud/InterLow.h"
#include "game/objects/hud/NumObj.h"
#include "game/ui/PopPause.h"
#include "game/ui/PopResult.h"
#include "game/screens/Tutorial.h"

namespace petalia {

namespace {
constexpr float kReadyX = 400;
constexpr float kReadyY = 240;
constexpr double kReadyGrow = 0.7;
constexpr double kReadyHold = 1.0;
constexpr double kReadyShrink = 0.3;
constexpr double kEndGameDelay = 3.0;
constexpr double kGoldRunSeconds = 0.4;
constexpr double kPopBarScale = 0.01;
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

// What the day reports, shown on this screen: the clock and the pest alarm through the hud,
// the purse on the bar, and the day's end; and what the tutorial asks of the screen: the
// floor's touches and the day's delayed calls.
class InGame::ScreenView final : public DayView, public TutorialStage {
public:
    explicit ScreenView(InGame& screen) : _screen(screen) {}
    void setTimer(int minutes, int seconds) override {
        if (_screen._hud != nullptr) _screen._hud->setTimer(minutes, seconds);
    }
    void showBugWarning() override {
        if (_screen._hud != nullptr) _screen._hud->showBugWarning();
    }
    void goldSet(int gold) override {
        InterLow* bar = _screen._interLow;
        if (bar == nullptr) return;
        _screen.juggler().removeTweens(&bar->getGoldNum());
        bar->setGold(gold);
    }
    void goldAdded(int gold, bool ease) override {
        if (_screen._interLow == nullptr) return;
        NumObj& shown = _screen._interLow->getGoldNum();
        engine::Juggler& juggler = _screen.juggler();
        juggler.removeTweens(&shown);
        if (!ease) {
            shown.setNum(gold);
            return;
        }
        // The tween runs on a float; the last step lands on the exact amount.
        juggler.tween(&shown, kGoldRunSeconds, {{"num", static_cast<float>(gold)}},
                      engine::TweenOptions()
                          .withEase(&engine::Ease::backOut)
                          .withOnComplete([&shown, gold] { shown.setNum(gold); }));
    }
    void rubySet(int ruby) override {
        if (_screen._interLow != nullptr) _screen._interLow->setRuby(ruby);
    }
    void dayCleared() override { _screen.onDayCleared(); }
    void completeTuto() override { _screen._tutorial->completeTuto(); }

    void clearTouches() override { _screen.destroyEvent(); }
    void allowTouch(FloorObject& object) override { _screen.attachTouch(&object); }
    void later(std::function<void()> call, double seconds) override { _screen.dayCall(std::move(call), seconds); }

private:
    InGame& _screen;
};

InGame::InGame()
    : _floorLayer(addChild(std::make_unique<engine::Sprite>())),
      _day(std::make_unique<ShopDay>(*_floorLayer)),
      _view(std::make_unique<ScreenView>(*this)),
      _tutorial(std::make_unique<Tutorial>(*_day, *_view)) {
    _day->setView(_view.get());
    setVisible(false);
}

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
    _day->setUp(_services);
    _tutorial->drawArrow(*this);
    auto ready = std::make_unique<engine::Image>(_services.art->picture("ready0000"));
    if (const auto& texture = ready->texture()) ready->setPivot(texture->width() / 2, texture->height() * 0.7f);
    ready->setTouchable(false);
    ready->setVisible(false);
    _readyImg = addChild(std::move(ready));
    // The bar and the popups draw from the asset registry; the floor alone needs none. The
    // markers stand over the bar's icon board, which covers some of the objects they upgrade,
    // and under the popups, which may open over the shop mode.
    const bool pictures = hasRuntime();
    if (pictures) buildBar();
    drawShop();
    if (pictures) {
        buildPopups();
        buildShopPopups();
    }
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
        askRoot(*this, {ScreenRequestEvent::Kind::Invite, {}, {}, false});
    };
    bar.boardOpen = [] { return connection() != nullptr ? connection()->boardOpen() : std::string(); };
    bar.hasEvt = [](const std::string& type) { return EvtMgr::hasInstance() && EvtMgr::getInstance().hasEvt(type); };
    bar.getInvite = [] { return connection() != nullptr && connection()->getInvite(); };
    bar.setInvite = [](bool open) {
        if (connection() != nullptr) connection()->setInvite(open);
    };
    bar.claimInvite = [] {
        if (connection() != nullptr) connection()->startConn(action::Invite{});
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
    ShopDay& day = *_day;
    result.getDayExp = [&day] { return day.getDayExp(); };
    result.incDayExp = [&day](int n) { day.incDayExp(n); };
    result.incExp = [&day](int n) { return day.incExp(n); };
    result.getDayGold = [&day] { return day.getDayGold(); };
    result.getLevel = [&day] { return day.getLevel(); };
    result.incGold = [&day](int n) { day.incGold(n); };
    result.setDayGoldBack = [&day](int n) { day.setDayGoldBack(n); };
    result.save = [](int dayGold) {
        if (connection() != nullptr) connection()->startConn(action::Save{dayGold});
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
    _day->enterReady();
    _friFlag = friFlag;
    if (_alert != nullptr) _alert->destroy();
    // A screen started afresh has no day result or pause left over.
    if (_popResult != nullptr) _popResult->destroy();
    if (_popPause != nullptr) _popPause->destroy();
    closeShopPopups();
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
    } else if (_day->getLevel() > 1) {
        showStartMessages();
        if (AdMgr::hasInstance()) AdMgr::getInstance().showAdKestoPopup();
    }
    initGame();
    if (!_tick.active()) {
        _tick = listen(engine::Event::ENTER_FRAME, [this](engine::Event& event) {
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
    _day->setPaused(false);
    if (_interLow != nullptr) _interLow->init();
    destroyPlantObj();
    updateGame();
    if (_friFlag) {
        if (_interLow != nullptr) _interLow->mode("friend");
        if (_alert != nullptr) _alert->init("welcome", _friNick);
        destroyBuyObj();
    } else if (_day->getLevel() <= 1) {
        // A new player names the shop first: the settings popup starts the day when it closes.
        ConnectMgr* conn = connection();
        if (conn != nullptr && conn->getNick().empty()) {
            showPopup("setup");
        } else {
            endShop();
        }
    } else {
        startShop();
    }
    _tutorial->chkTutorial(_friFlag);
    _day->setDepOrder();
}

void InGame::disposeTemporarily() {
    cancelDayCalls();
    destroyEvent();
    destroyBuyObj();
    destroyPlantObj();
    _tick.reset();
    setVisible(false);
}

void InGame::updateGame() {
    _day->updateGame();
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

void InGame::showPopup(const std::string& type, const std::any& data) {
    askRoot(*this, {ScreenRequestEvent::Kind::Popup, type, data});
}

void InGame::startShop() {
    _day->enterShop();
    if (SoundMgr::hasInstance()) {
        SoundMgr::getInstance().stopAll();
        SoundMgr::getInstance().playMusic(SoundMgr::BGM0);
    }
    askRoot(*this, {ScreenRequestEvent::Kind::AdMask, {}, {}, false});
    if (_interLow != nullptr) {
        _interLow->init();
        _interLow->mode("shop");
    }
    showBuyObj();
    _day->setDepOrder();
}

void InGame::saveEndShop() {
    if (_day->gameState() != ShopDay::GAME_SHOP) return;
    if (ConnectMgr* conn = connection()) conn->startConn(action::ShopSave{});
}

void InGame::endShop() {
    // A shop save answered late finds the day already under way.
    if (_day->gameState() != ShopDay::GAME_READY && _day->gameState() != ShopDay::GAME_SHOP) return;
    _day->enterReady();
    if (_interLow != nullptr) {
        _interLow->hideIconBoard();
        _interLow->mode("game");
    }
    removeShop();
    readyGame();
}

void InGame::removeShop() {
    const int music = _day->drawDayMusic();
    if (SoundMgr::hasInstance()) {
        SoundMgr::getInstance().stopAll();
        SoundMgr::getInstance().playMusic(music);
    }
    if (_alert != nullptr) _alert->destroy();
    closeShopPopups();
    destroyBuyObj();
    destroyPlantObj();
}

void InGame::homeGame() {
    if (_day->gameState() != ShopDay::GAME_PLAY) return;
    continueGame();
    // The floor stops answering and her errands go with the day.
    destroyEvent();
    _day->dropErrands();
    updateGame();
    _day->setGold(_day->getBackupGold());
    destroyBuyObj();
    startShop();
}

void InGame::backHome() {
    askRoot(*this, {ScreenRequestEvent::Kind::BackHome, {}, {}, false});
}

void InGame::readyGame() {
    juggler().removeTweens(_readyImg);
    _readyImg->setPosition(kReadyX, kReadyY);
    _readyImg->setScale(0.5f);
    _readyImg->setAlpha(1);
    _readyImg->setVisible(true);
    juggler().tween(_readyImg, kReadyGrow, {{"scale", 1.0f}}, engine::TweenOptions().withEase(&engine::Ease::elasticOut));
    dayCall([this] { readyGameNext(); }, kReadyHold);
}

void InGame::readyGameNext() {
    juggler().tween(_readyImg, kReadyShrink, {{"scale", 0.5f}, {"alpha", 0.0f}},
                    engine::TweenOptions().withEase(&engine::Ease::backIn));
    dayCall([this] { startGame(); }, kReadyShrink);
}

void InGame::startGame() {
    askRoot(*this, {ScreenRequestEvent::Kind::AdMask, {}, {}, false});
    _dayCalls.clear();  // the ready sign's calls are done
    _readyImg->setVisible(false);
    _day->startGame();
    if (_day->tutoFlag()) {
        _tutorial->dayStarted();
    } else {
        initEvent();
    }
}

void InGame::onGameTick(double passedTime) {
    _seconds += passedTime;
    if (_day->gameState() == ShopDay::GAME_SHOP) {
        stepParticles();
    } else if (_day->gameState() == ShopDay::GAME_PLAY && !_day->paused()) {
        checkLongPress();
    }
    _day->update(passedTime);
}

void InGame::onDayCleared() {
    destroyEvent();
    dayCall([this] { endGame(); }, kEndGameDelay);
    askRoot(*this, {ScreenRequestEvent::Kind::AdMask, {}, {}, true});
}

void InGame::dayCall(std::function<void()> call, double seconds) {
    _dayCalls.push_back(juggler().delayedCall(std::move(call), seconds, lifeWatch()));
}

void InGame::cancelDayCalls() {
    if (_day->hasServices()) {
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
    if (_day->paused()) return;
    _day->setPaused(true);
    if (_popPause != nullptr) _popPause->init();
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().pauseSound();
    askRoot(*this, {ScreenRequestEvent::Kind::AdMask, {}, {}, true});
}

void InGame::continueGame() {
    _day->setPaused(false);
    if (_popPause != nullptr) _popPause->destroy();
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().continueSound();
    const int state = _day->gameState();
    if (state == ShopDay::GAME_PLAY || state == ShopDay::GAME_SHOP) askRoot(*this, {ScreenRequestEvent::Kind::AdMask, {}, {}, false});
}

void InGame::showPurse() {
    if (_interLow == nullptr) return;
    _interLow->setLevel(_day->getLevel());
    _interLow->setRuby(_day->getRuby());
    _day->setGold(_day->getGold());
    _interLow->getExpBar().setBar(_day->expMgr().getExpBar(_day->getExp()));
    _interLow->getPopBar().setBar(_day->popNum() * kPopBarScale);
}

}  // namespace petalia
