#pragma once

#include <any>
#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "game/PopupRoutes.h"

namespace engine {
class Event;
class Image;
}  // namespace engine

namespace petalia {

class ConnectMgr;
class EvtMgr;
class InGame;
class ConnectHost;
class Intro;
class ItemMgr;
class Main;
class PlantMgr;
class PopHowto;
class HouseAdMgr;
class PopCharge;
class PopLoading;
class PopMsg;
class PopRank;
class RankMgr;
class PopSetup;
class SoundMgr;

/// The root of the display list: owns the two screens and the shared popups, and is the one
/// router of popups, the loading indicator, screen switches and pause/resume. Also starts the
/// process-wide managers (sound, connection, events, items, plants) and keeps them for its
/// lifetime.
class Game : public engine::Sprite {
public:
    /// Height of the banner strip at the bottom of the stage.
    static constexpr int adMaskY = 64;

    Game();
    ~Game() override;

    void setMain(Main* main);
    /// Shows the title screen; called once consent is on file.
    void init();

    /// Opens what `type` names (see PopupRoutes.h), with its data.
    void showPopup(const std::string& type, const std::any& data = {});
    /// Closes what `type` names, if it is one of the popups the root closes.
    void hidePopup(const std::string& type);
    void showLoading();
    void hideLoading();
    /// Shows or hides the ad mask, and allows or forbids the banner beside it (AdMgr).
    void visibleAdMask(bool visible);
    void visitHome(const std::string& nick, int level, const std::string& item, const std::string& flower);
    void backHome();
    void pauseGame();
    void continueGame();
    void sendInviteMsg();

    [[nodiscard]] Intro* intro() const { return _intro; }
    [[nodiscard]] InGame* inGame() const { return _inGame; }
    [[nodiscard]] PopLoading* loading() const { return _loading; }
    [[nodiscard]] PopSetup* setup() const { return _popSetup; }
    [[nodiscard]] PopHowto* howto() const { return _popHowto; }
    /// The message popup once the first message has been shown; null before.
    [[nodiscard]] PopMsg* message() const { return _popMsg; }
    /// The rankings popup once it has first been opened; null before.
    [[nodiscard]] PopRank* rankPopup() const { return _popRank; }
    /// The charge popup once it has been opened; null before.
    [[nodiscard]] PopCharge* chargePopup() const { return _popCharge; }
    [[nodiscard]] HouseAdMgr* houseAds() const { return _houseAds; }
    [[nodiscard]] bool adMaskShown() const;
    [[nodiscard]] engine::Image* adMask() const { return _adMask; }
    /// "intro" or "game".
    [[nodiscard]] const std::string& nowScreen() const { return _nowScreen; }

private:
    void onChangeScreen(engine::Event& event);
    /// What a screen or a shared popup asks of the root (see ScreenRequestEvent).
    void onScreenRequest(engine::Event& event);
    /// The message popup, built with the first message: its pictures are the popup atlas's,
    /// which the title would otherwise load for nothing at every start.
    PopMsg& messagePopup();
    /// The rankings popup, built when it first opens.
    PopRank& makeRankPopup();
    /// The settings and how-to popups, over the screens.
    void buildPopups();
    /// The charge popup, built when first opened, for the same reason.
    PopCharge& charge();

    // The managers go last, after the screens that use them.
    std::unique_ptr<SoundMgr> _soundMgr;
    std::unique_ptr<ConnectHost> _connectHost;
    std::unique_ptr<ConnectMgr> _connectMgr;
    std::unique_ptr<EvtMgr> _evtMgr;
    std::unique_ptr<ItemMgr> _itemMgr;
    std::unique_ptr<PlantMgr> _plantMgr;
    std::unique_ptr<RankMgr> _rankMgr;
    Main* _main = nullptr;
    Intro* _intro = nullptr;
    InGame* _inGame = nullptr;
    PopMsg* _popMsg = nullptr;
    PopRank* _popRank = nullptr;
    PopSetup* _popSetup = nullptr;
    PopHowto* _popHowto = nullptr;
    PopCharge* _popCharge = nullptr;
    HouseAdMgr* _houseAds = nullptr;
    PopLoading* _loading = nullptr;
    engine::Image* _adMask = nullptr;
    std::string _nowScreen = "intro";
};

}  // namespace petalia
