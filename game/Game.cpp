#include "game/Game.h"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/display/Image.h"
#include "engine/platform/Log.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/events/NavigationEvent.h"
#include "game/events/ScreenRequestEvent.h"
#include "game/manager/Advertising.h"
#include "game/manager/EvtMgr.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/RankMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/day/ShopDay.h"
#include "game/screens/InGame.h"
#include "game/screens/Intro.h"
#include "game/manager/GCMMgr.h"
#include "game/ui/PopHowto.h"
#include "game/manager/AdMgr.h"
#include "game/manager/HouseAdMgr.h"
#include "game/manager/OfferwallMgr.h"
#include "game/ui/PopCharge.h"
#include "game/ui/PopLoading.h"
#include "game/ui/PopMsg.h"
#include "game/ui/PopRank.h"
#include "game/ui/PopSetup.h"
#include "game/util/ImageLoader.h"
#include "engine/platform/PixelImage.h"
#include "engine/platform/PlatformServices.h"
#include "game/app/Runtime.h"

namespace petalia {

namespace {

// The game's own host of the online client: the loading indicator, the popups and the screens.
class GameConnectHost final : public ConnectHost {
public:
    GameConnectHost(Game& game, Intro& intro, InGame& inGame) : _game(game), _intro(intro), _inGame(inGame) {}

    void showLoading() override { _game.showLoading(); }
    void hideLoading() override { _game.hideLoading(); }
    void showPopup(const std::string& type) override { _game.showPopup(type); }
    void showNewerVersion(double version) override { _game.showPopup("ver_err", version); }
    void titleReady() override { _intro.initEvent(); }
    void openShop() override {
        NavigationEvent event(NavigationEvent::Params{"introToGame"});
        _game.dispatchEvent(event);
    }
    void shopSaved() override { _inGame.endShop(); }
    void playSound(int id) override {
        if (SoundMgr::hasInstance()) SoundMgr::getInstance().playSound(id);
    }
    void versionChecked(const nlohmann::json& result) override { configureAdvertising(result); }

private:
    Game& _game;
    Intro& _intro;
    InGame& _inGame;
};

}  // namespace

Game::Game() {
    _connectMgr = std::make_unique<ConnectMgr>();
    _evtMgr = std::make_unique<EvtMgr>();
    _soundMgr = std::make_unique<SoundMgr>();
    _soundMgr->init();
    _itemMgr = std::make_unique<ItemMgr>();
    _plantMgr = std::make_unique<PlantMgr>();
    _rankMgr = std::make_unique<RankMgr>();
    _rankMgr->init([](const std::string& type) {
        const action::Ranking request{type == "total" ? action::Ranking::Board::Total : action::Ranking::Board::Week};
        ConnectMgr::getInstance().startConn(request, [](const action::Ranking::Result& answer) {
            if (RankMgr::hasInstance()) RankMgr::getInstance().setMoreRank(answer.answer);
        });
    });

    _intro = addChild(std::make_unique<Intro>());
    _inGame = addChild(std::make_unique<InGame>());
    buildPopups();
    _loading = addChild(std::make_unique<PopLoading>());
    _loading->setPosition(400.0f, 240.0f);
    _houseAds = addChild(std::make_unique<HouseAdMgr>());
    if (adMaskY > 0) {
        _adMask = addChild(std::make_unique<engine::Image>(Assets::getTexture("Bgmask")));
        _adMask->setY(static_cast<float>(480 - adMaskY));
        _adMask->setVisible(false);
    }
    addEventListener(NavigationEvent::CHANGE_SCREEN, [this](engine::Event& event) { onChangeScreen(event); });
    addEventListener(ScreenRequestEvent::SCREEN_REQUEST, [this](engine::Event& event) { onScreenRequest(event); });
}

namespace {

/// The push switch: the push manager's when there is one, else only the push file.
std::string pushActive() {
    if (GCMMgr::hasInstance()) return GCMMgr::getInstance().getActive();
    if (!hasRuntime()) return "0";
    const auto read = runtime().storage.readRecord(GCMMgr::PUSH_FILE);
    return read.status == engine::RecordStatus::Ok ? GCMMgr::readFileText(read.text).active : "0";
}

void setPush(bool on) {
    if (GCMMgr::hasInstance()) {
        GCMMgr::getInstance().toggle();
        return;
    }
    if (!hasRuntime()) return;
    const auto read = runtime().storage.readRecord(GCMMgr::PUSH_FILE);
    const std::string id = read.status == engine::RecordStatus::Ok ? GCMMgr::readFileText(read.text).registrationId : "";
    if (!runtime().storage.writeRecord(GCMMgr::PUSH_FILE, GCMMgr::fileText(on ? "1" : "0", id))) {
        engine::debugLog("파일저장오류!!");
    }
}

}  // namespace

void Game::buildPopups() {
    PopSetupActions actions;
    actions.level = [this] { return _inGame->day().getLevel(); };
    actions.custno = [this] { return _connectMgr->getCustno(); };
    actions.nick = [this] { return _connectMgr->getNick(); };
    actions.showPopup = [this](const std::string& key, const std::any& data) { showPopup(key, data); };
    actions.setNick = [this](const std::string& nick) { _connectMgr->startConn(action::SetNick{nick}); };
    // The first business day (and its tutorial) begins once the first-run settings close.
    actions.startFirstDay = [this] { _inGame->endShop(); };
    actions.showHowto = [this] { showPopup("howto"); };
    actions.uploadPicture = [this](std::string jpeg, std::function<void(bool)> done) {
        _connectMgr->uploadPicture(std::move(jpeg), std::move(done));
    };
    actions.loadPicture = [this](std::function<void(std::optional<engine::PixelImage>)> done) {
        const std::string& custno = _connectMgr->getCustno();
        if (custno.empty()) return;
        loadImage(_connectMgr->pictureUrl(custno), std::move(done), lifeWatch());
    };
    actions.pushActive = pushActive;
    actions.setPush = setPush;
    _popSetup = addChild(std::make_unique<PopSetup>(std::move(actions), hasRuntime() ? &runtime().platform : nullptr));
    _popHowto = addChild(std::make_unique<PopHowto>([this] { return _inGame->day().getLevel(); }, [this] { _inGame->endShop(); }));
}

Game::~Game() {
    // The screens go before the managers they call while they are torn down.
    removeChildren();
}

void Game::setMain(Main* main) {
    _main = main;
    _intro->setMain(main);
    _inGame->setMain(main);
    _connectHost = std::make_unique<GameConnectHost>(*this, *_intro, *_inGame);
    _connectMgr->setHost(_connectHost.get());
    _connectMgr->setGame(&_inGame->day());
}

void Game::init() {
    _nowScreen = "intro";
    _intro->initialize();
}

void Game::showPopup(const std::string& type, const std::any& data) {
    switch (showRoute(type)) {
        case PopupRoute::Rank: makeRankPopup().init(); return;
        case PopupRoute::Howto: _popHowto->init(); return;
        case PopupRoute::Setup: _popSetup->init(); return;
        case PopupRoute::Charge: charge().init(type); return;
        case PopupRoute::ShopPopup: _inGame->openShopPopup(type, data); return;
        case PopupRoute::Nothing: return;
        case PopupRoute::QueueMessage: messagePopup().reinit(type, data); return;
        case PopupRoute::ShowMessage: messagePopup().init(type, data); return;
    }
}

void Game::hidePopup(const std::string& type) {
    switch (hideRoute(type)) {
        case HideRoute::Rank:
            if (_popRank != nullptr) _popRank->destroy();
            if (_nowScreen == "game") {
                _inGame->disposeTemporarily();
                _inGame->initialize();
            }
            return;
        case HideRoute::Howto: _popHowto->destroy(); return;
        case HideRoute::Setup: _popSetup->destroy(); return;
        case HideRoute::Nothing: return;
    }
}

PopMsg& Game::messagePopup() {
    if (_popMsg == nullptr) {
        // Drawn where it always belongs: over the screens, under the loading indicator.
        _popMsg = addChildAt(std::make_unique<PopMsg>(&_inGame->day()), static_cast<std::size_t>(getChildIndex(_loading)));
        _popMsg->setPosition(400.0f, 240.0f);
    }
    return *_popMsg;
}

PopRank& Game::makeRankPopup() {
    if (_popRank == nullptr) {
        PopRankActions actions;
        actions.close = [this] { hidePopup("rank"); };
        actions.visitHome = [this](const RankData& data) { visitHome(data.nick(), data.level(), data.item(), data.flower()); };
        actions.dayGoldBack = [this] { return static_cast<std::int64_t>(_inGame->day().getDayGoldBack()); };
        actions.custno = [] { return ConnectMgr::getInstance().getCustno(); };
        actions.pictureUrl = [](std::string_view custno) { return ConnectMgr::getInstance().pictureUrl(custno); };
        actions.remainingTime = [] { return EvtMgr::getInstance().getRankLimitTime(); };
        actions.showBanner = [this](bool shown) { visibleAdMask(shown); };
        // Over the screens, under the message popup and the loading indicator.
        const engine::DisplayObject* above = _popMsg != nullptr ? static_cast<const engine::DisplayObject*>(_popMsg) : _loading;
        const auto at = static_cast<std::size_t>(getChildIndex(above));
        _popRank = addChildAt(std::make_unique<PopRank>(std::move(actions)), at);
    }
    return *_popRank;
}

PopCharge& Game::charge() {
    if (_popCharge == nullptr) {
        PopChargeActions actions;
        actions.getRuby = [this] { return _inGame->day().getRuby(); };
        actions.exchange = [](int box) { ConnectMgr::getInstance().connCharge("gold", box); };
        actions.refreshRuby = [] { ConnectMgr::getInstance().startConn(action::RubyInfo{}); };
        actions.showMessage = [this](const std::string& key) { showPopup(key); };
        actions.playSound = [this](int id) { _soundMgr->playSound(id); };
        actions.openOfferwall = [](int k) {
            if (!OfferwallMgr::hasInstance()) return;
            OfferwallMgr& offerwalls = OfferwallMgr::getInstance();
            switch (k) {
                case 1: offerwalls.showTNK(); return;
                case 2: offerwalls.showAdSync(); return;
                case 3: offerwalls.showAdpop(); return;
                default: offerwalls.openNas(); return;
            }
        };
        // Under the message popup, which its refusals open over it.
        const engine::DisplayObject* above = _popMsg != nullptr ? static_cast<engine::DisplayObject*>(_popMsg) : _loading;
        _popCharge = addChildAt(std::make_unique<PopCharge>(std::move(actions)), static_cast<std::size_t>(getChildIndex(above)));
    }
    return *_popCharge;
}

bool Game::adMaskShown() const { return _adMask != nullptr && _adMask->visible(); }

void Game::showLoading() { _loading->init(); }
void Game::hideLoading() { _loading->destroy(); }

void Game::visibleAdMask(bool visible) {
    if (_adMask != nullptr) _adMask->setVisible(visible);
    // Every screen that shows or hides the mask allows or forbids the banner beside it.
    if (AdMgr::hasInstance()) {
        AdMgr::getInstance().setIsBanner(visible);
        AdMgr::getInstance().visibleAd(visible);
    }
}

void Game::visitHome(const std::string& nick, int level, const std::string& item, const std::string& flower) {
    // The rankings wait, hidden, for the visit's end. The banner and its mask go meanwhile:
    // they would cover the bar's back button, the one way out of the visit.
    if (_popRank != nullptr) _popRank->hideForVisit();
    visibleAdMask(false);
    _inGame->disposeTemporarily();
    _inGame->initialize(true, level, item, flower, nick);
}

void Game::backHome() {
    visibleAdMask(true);
    // The own shop is rebuilt from the player's own strings, not the visited ones.
    if (_popRank != nullptr) {
        _popRank->restoreOwnShop();
        _popRank->showAfterVisit();
    }
    _inGame->disposeTemporarily();
    _inGame->initialize();
}

void Game::pauseGame() {
    if (_inGame->visible()) {
        _inGame->pauseGame();
    } else if (_intro->visible()) {
        _soundMgr->pauseSound();
    }
}

void Game::continueGame() {
    if (_inGame->visible()) {
        _inGame->continueGame();
    } else if (_intro->visible()) {
        _soundMgr->continueSound();
    }
}

void Game::sendInviteMsg() {
    if (_main != nullptr) _main->sendInviteMsg();
}

void Game::onScreenRequest(engine::Event& event) {
    const auto* request = dynamic_cast<ScreenRequestEvent*>(&event);
    if (request == nullptr) return;
    const auto& params = request->params;
    switch (params.kind) {
    case ScreenRequestEvent::Kind::Popup: showPopup(params.popup, params.data); break;
    case ScreenRequestEvent::Kind::HidePopup: hidePopup(params.popup); break;
    case ScreenRequestEvent::Kind::AdMask: visibleAdMask(params.visible); break;
    case ScreenRequestEvent::Kind::BackHome: backHome(); break;
    case ScreenRequestEvent::Kind::Invite: sendInviteMsg(); break;
    }
}

void Game::onChangeScreen(engine::Event& event) {
    const auto* navigation = dynamic_cast<NavigationEvent*>(&event);
    if (navigation == nullptr) return;
    if (navigation->params.id == "introToGame") {
        _nowScreen = "game";
        _intro->disposeTemporarily();
        _inGame->initialize();
    } else if (navigation->params.id == "gameToIntro") {
        _nowScreen = "intro";
        _inGame->disposeTemporarily();
        _intro->initialize();
    }
}

}  // namespace petalia
