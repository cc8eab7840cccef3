#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/AdNetwork.h"
#include "game/util/SingleInstance.h"

namespace engine {
class DisplayObjectContainer;
class Juggler;
class Sprite;
class Random;
}  // namespace engine

namespace petalia {

class AdKestoImage;

/// The unit ids of the banner network (settings).
struct AdMgrConst {
    std::string admob_id = "petalia-banner";
    std::string admob_full_id = "petalia-interstitial";
    std::string admob_exit_id = "petalia-exit";
};

/// What the ad manager asks of the rest of the game. The game's own host forwards to Main,
/// Game, PopExit and ConnectMgr; tests install one that records.
class AdHost {
public:
    virtual ~AdHost() = default;
    /// Hides or shows the game root while a full-screen advertisement covers it. (A phone also
    /// stops rendering until the application comes back; the desktop's advertisement is drawn by
    /// the same display list, which goes on.)
    virtual void setVisibleGame(bool visible) = 0;
    /// The exit popup: open it, or close it when open.
    virtual void toggleExit() = 0;
    /// Hands the exit popup its icon list.
    virtual void loadExitIcons(const nlohmann::json& list) = 0;
    /// A cross-promotion report to the portal server.
    virtual void reportAdKesto(const std::string& flag, const std::string& package, int rewardType, int rewardCode) = 0;
    /// Fetches the player's rubies from the server ("rubyinfo").
    virtual void refreshRuby() = 0;
    /// Where the cross-promotion popups are added: the game root, drawn over everything.
    virtual engine::DisplayObjectContainer* popupLayer() = 0;
};

/// Decides which advertising the player sees and when: the banner of the screens that allow
/// it, a full-screen advertisement of one of two networks after a day's result, the exit
/// rectangle, and the game's own cross-promotion with its rewards. One per process.
///
/// Every draw goes through the runtime's Random; the networks are the AdNetwork given with
/// setNetwork (banners and interstitials) and TnkANE (incentive advertisements).
class AdMgr : public SingleInstance<AdMgr> {
public:
    static constexpr const char* TOP = "TOP";
    static constexpr const char* BOTTOM = "BOTTOM";
    static constexpr const char* EXIT_BANNER = "exitBanner";
    /// Seconds before a failed or closed advertisement is loaded again.
    static constexpr double RELOAD_DELAY = 3.0;
    static constexpr double RUBY_REFRESH_DELAY = 1.0;

    AdMgr();
    ~AdMgr();

    /// The banner and interstitial network; null leaves every banner call out.
    void setNetwork(engine::AdNetwork* network) { _network = network; }
    void setHost(AdHost* host) { _host = host; }
    void setConst(AdMgrConst ids) { _ids = std::move(ids); }

    /// Unit ids, event handlers, the first interstitial and the exit rectangle once.
    void preLoad();
    /// The version check's "result": probabilities, shares, banner position, exit icons and
    /// the cross-promotion list; then the promoted application is chosen.
    void init(const nlohmann::json& obj);
    void visibleAd(bool b);
    void setIsBanner(bool b) { _isBanner = b; }
    [[nodiscard]] bool isBanner() const { return _isBanner; }
    /// Tries a full-screen advertisement; true when one was shown. -1: the server's probability.
    bool showFullBanner(double prob = -1);
    void showMediumAd(bool b, engine::AdPosition position = engine::AdPosition::MiddleCenter, float offY = 0);
    void showExit();
    void showAdKestoPopup();
    /// The reward check at every activation of the application.
    void activeAdKesto();

    void setReadyRunRewardeFlag(bool flag) { _readyRunRewardeFlag = flag; }
    void setAdKestoChkInstallFlag(bool flag) { _adKestoChkInstallFlag = flag; }
    [[nodiscard]] bool readyRunRewardeFlag() const { return _readyRunRewardeFlag; }
    [[nodiscard]] bool adKestoChkInstallFlag() const { return _adKestoChkInstallFlag; }

    /// A cross-promotion report, through the host.
    void reportAdKesto(const std::string& flag, const std::string& package, int rewardType, int rewardCode);

    // What the state dump and the tests read.
    [[nodiscard]] double fullBannerProb() const { return _full_banner_prob; }
    [[nodiscard]] double admobFullScore() const { return _admob_full_score; }
    [[nodiscard]] double tnkFullScore() const { return _tnk_full_score; }
    [[nodiscard]] const std::string& bannerPos() const { return _banner_pos; }
    [[nodiscard]] int installRewardType() const { return _install_reward_type; }
    [[nodiscard]] int installSelectApp() const { return _install_select_app; }
    /// The package of the chosen application; "" when none is chosen.
    [[nodiscard]] std::string selectedPackage() const;
    /// Whether the banner is up, and whether a full-screen advertisement is showing.
    [[nodiscard]] bool bannerShown() const { return _bannerShown; }
    [[nodiscard]] const std::string& fullScreenShowing() const { return _fullShowing; }
    [[nodiscard]] AdKestoImage* installPopup() const { return _installPopup; }
    [[nodiscard]] AdKestoImage* runPopup() const { return _runPopup; }
    /// The popup of the chosen promotion when it is open, else null.
    [[nodiscard]] AdKestoImage* openPopup() const;

private:
    void readyAdKestoPopup();
    /// Claims the install reward of `index` at once (the server asked for it).
    void claimInstall(int index);
    void prepareTnk();
    /// Loads the next interstitial after RELOAD_DELAY.
    void reloadInterstitial();
    bool showTnk();
    bool showAdmob();
    void grantedRuby();
    [[nodiscard]] bool eligible(const nlohmann::json& app) const;
    engine::Juggler& juggler();
    engine::Random& random();

    AdHost* _host = nullptr;
    engine::AdNetwork* _network = nullptr;
    AdMgrConst _ids;

    double _full_banner_prob = 0.5;
    double _admob_full_score = 1;
    double _tnk_full_score = 0;
    std::string _banner_pos = BOTTOM;
    nlohmann::json _admob_exit_house;
    bool _isBanner = false;
    nlohmann::json _install_applist;
    int _install_reward_type = -1;
    int _install_select_app = -1;
    bool _adKestoChkClickInstallFlag = false;
    bool _adKestoChkInstallFlag = false;
    bool _readyRunRewardeFlag = false;

    bool _bannerShown = false;
    std::string _fullShowing;
    AdKestoImage* _installPopup = nullptr;
    AdKestoImage* _runPopup = nullptr;
    /// Holds the popups when the host offers no layer (tests without a game root).
    std::unique_ptr<engine::Sprite> _ownLayer;
    std::vector<engine::ScopedListener> _tnkListeners;
    engine::LifeToken _life;
};

}  // namespace petalia
