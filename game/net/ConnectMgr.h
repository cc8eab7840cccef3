#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/event/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/RepeatingTimer.h"
#include "game/net/SaveRecord.h"
#include "game/util/SingleInstance.h"

namespace engine {
class FileStorage;
class Juggler;
class PlatformServices;
class Random;
}  // namespace engine

namespace petalia {

class EvtMgr;
class ShopDay;

/// The base addresses the game talks to (scheme and host, no trailing slash) and the store page.
struct ServerAddresses {
    std::string portal;  ///< version check, more-games page, invitation link
    std::string data;    ///< game actions, gold exchange, profile pictures
    std::string store;   ///< this application's page in the app store
};

/// The outside services the online client uses. Every pointer must outlive the ConnectMgr or
/// be replaced before it goes. Without setServices, setGame takes them from the game's runtime
/// (game/app/Runtime.h) and the addresses from runAddresses() (game/net/ServerSettings.h).
struct ConnectServices {
    engine::HttpClient* http = nullptr;
    /// The browser, the store and quitting.
    engine::PlatformServices* platform = nullptr;
    /// The private storage folder of the identity and key files.
    const engine::FileStorage* storage = nullptr;
    /// Advances the time-out timer and the delayed quit after the store link.
    engine::Juggler* juggler = nullptr;
    /// The "?ran=" fractions and the stand-in device id.
    engine::Random* random = nullptr;
    ServerAddresses addresses;
    /// The network kind as the native extension tells it, sent with the version check.
    std::function<std::string()> isWifi;
    /// Called when the version check asks for it ("adsoo" "true").
    std::function<void()> adsoo;
};

/// What the online client asks of the screens. The game root installs its own (game/Game.cpp),
/// which forwards to Game, Intro and InGame; tests install one that records. Without one,
/// nothing is shown.
class ConnectHost {
public:
    virtual ~ConnectHost() = default;
    virtual void showLoading() {}
    virtual void hideLoading() {}
    /// A message key (or popup key) and its data, routed by Game::showPopup.
    virtual void showPopup(const std::string& /*type*/, const std::any& /*data*/) {}
    /// The start-up requests are through: the title screen becomes touchable.
    virtual void titleReady() {}
    /// The player's data is loaded: the navigation event "introToGame" goes up through Game.
    virtual void openShop() {}
    /// The save at the end of shop mode was taken: shop mode ends (InGame::endShop).
    virtual void shopSaved() {}
    /// An answer of "addSlot", "randPlant" or "strongPlant" whose data is already applied,
    /// for the popups that show it (see ConnectMgr::startConn for the record).
    virtual void completeConn(const std::string& /*type*/, const nlohmann::json& /*result*/) {}
    /// An effect sound of the sound manager.
    virtual void playSound(int /*id*/) {}
    /// The version check's "result" for the house ads and the ad manager.
    virtual void versionChecked(const nlohmann::json& /*result*/) {}
};

/// The extra argument of "addSlot": the plant category (1 to 3) and its ruby cost.
struct SlotPurchase {
    int category = 0;
    int cost = 0;
};

/// The extra argument of "randPlant": "G" for gold or "R" for rubies, and the tab's price in
/// that currency (which names the tab to the server).
struct Adoption {
    std::string way;
    int cost = 0;
};

/// The extra argument of "strongPlant": the plant's index in the owned list and whether the
/// 5-ruby tonic makes the attempt a sure success.
struct Strengthening {
    int index = 0;
    bool tonic = false;
};

/// The one connection manager: the request envelope, the time-out, the customer number, the
/// player key and their files, the version check and every game action. One per process.
///
/// Every request carries the whole envelope ({"info", "value"}), whose members stay from one
/// request to the next until set anew; only a completed gold exchange empties it. One request
/// is in flight at a time: starting another abandons the first (its answer is never applied).
/// A request fails when the transport fails, the answer is not a JSON object, the HTTP status
/// is not 2xx, the answer's shape is wrong, the server refuses the player key, or 10 s pass
/// first; the failure shows the action's message ("conn_err", "conn_err2", "conn_resave") and
/// applies nothing. An answer that arrives after its failure is ignored.
///
/// Saves ("save") are never lost: each is kept in the save record (SaveRecord.h) before it goes
/// out and forgotten once the server took it. What the record still holds is sent again, oldest
/// first, before the next action that reads or changes the shop ("load", "save", "ssave",
/// "flowerSave", "addSlot", "randPlant", "strongPlant", the gold exchange), so also at the next
/// start of the game before the player is loaded. A save is kept through transport failures, time-outs, HTTP errors and
/// the refusal TOO_MANY (it passes a minute later); any other refusal means the server will never
/// take it: it is forgotten with a log line, and a save of this run then shows "conn_err"
/// instead of "conn_resave", so that nothing is offered again for ever. A kept save that cannot
/// go out fails the action waiting behind it, with that action's message.
class ConnectMgr : public SingleInstance<ConnectMgr> {
public:
    /// Time-out of every request, in milliseconds.
    static constexpr int DEFAULT_TIMEOUT = 10000;
    /// The version check's path on the portal, and the game actions' path on the data server.
    static constexpr std::string_view VERSION_PATH = "/minigame/game_action6.php";
    static constexpr std::string_view ACTION_PATH = "/android/flower/item_action_v1.1.php";
    static constexpr std::string_view UPLOAD_PATH = "/android/flower/img_upload.php";
    static constexpr std::string_view PICTURE_PATH = "/fileupload/android/flower";

    ConnectMgr();
    /// Abandons the request in flight; the HTTP client must still exist.
    ~ConnectMgr();

    /// Hands over the outside services; called before setGame (and again to replace them).
    void setServices(const ConnectServices& services);
    /// Stores the day's model (whose purse the answers fill; may be null), makes the envelope
    /// and the timer and reads the identity and key files; called once by Game::setMain. Makes
    /// the event manager when none exists yet (it then lives as long as this manager).
    void setGame(ShopDay* day);
    /// What the answers are shown through (must outlive the manager; null for nothing).
    void setHost(ConnectHost* host);

    /// The version check that opens every run.
    void chkVersion();
    /// Starts a game action. `etc` by type: "ustate", "setNick": the nickname (std::string);
    /// "save", "ssave": the day's gold (int); "addSlot": SlotPurchase; "randPlant": Adoption;
    /// "strongPlant": Strengthening. A value of another type reads as empty or 0. With `reFlag`
    /// ("save" only) the envelope of the failed save goes out again unchanged.
    ///
    /// The record handed to ConnectHost::completeConn once the answer is applied (purse and
    /// plants already set): always "errcode" (the server's, "TRUE" when carried out), then
    /// "addSlot" {"ruby","volume1","volume2","volume3"}; "randPlant" {"ruby","gold","flower"}
    /// and, when carried out, the plant the server drew: {"code","grade"}; "strongPlant"
    /// {"ruby","gold","flower"} and, when carried out, {"success" (bool),"index"}: the plant's
    /// position in the new list.
    void startConn(const std::string& type, const std::any& etc = {}, bool reFlag = false);
    /// The gold exchange ("gold" with the box number 1 to 6).
    void connCharge(const std::string& type, int box);
    /// A cross-promotion report to the portal: an envelope of its own on a connection of its
    /// own, without the loading indicator; the answer is not used, a connection error shows
    /// "conn_err".
    void connAdKesto(const std::string& flag, const std::string& pname, int reward_type, int reward_code);
    static constexpr std::string_view ADKESTO_PATH = "/minigame/adkesto_action.php";

    [[nodiscard]] const std::string& getCustno() const { return _custno; }
    [[nodiscard]] const std::string& getNick() const { return _nick; }
    [[nodiscard]] bool getConnFlag() const { return _connFlag; }
    [[nodiscard]] bool getAttend() const { return _attendFlag; }
    void setAttend(bool flag) { _attendFlag = flag; }
    [[nodiscard]] bool getInvite() const { return _inviteFlag; }
    void setInvite(bool flag) { _inviteFlag = flag; }
    [[nodiscard]] const std::string& boardOpen() const { return _boardOpen; }
    /// Whether a player key is held (the key itself never leaves the manager but on the wire).
    [[nodiscard]] bool hasPlayerKey() const { return !_ukey.empty(); }
    /// The action started last, and whether a request is waiting for its answer.
    [[nodiscard]] const std::string& connType() const { return _connType; }
    [[nodiscard]] bool inFlight() const { return _inFlight; }
    /// The envelope as the next request would send it.
    [[nodiscard]] const nlohmann::json& envelope() const { return _connObj; }
    /// The version check's "result", for the advertising managers; null before its answer.
    [[nodiscard]] const nlohmann::json& versionResult() const { return _versionResult; }
    [[nodiscard]] const ServerAddresses& addresses() const { return _services.addresses; }

    void linkBoard();
    void linkMoreGames();
    /// Opens the store page, then quits after 1 s.
    void linkMarket();
    /// Ends the application after the current frame.
    void quitApp();

    /// Sends the player's profile picture (JPEG bytes) with the customer number and the key;
    /// `onDone` receives whether the server stored it.
    void uploadPicture(std::string jpeg, std::function<void(bool stored)> onDone);
    /// The address of a player's profile picture on the data server.
    [[nodiscard]] std::string pictureUrl(std::string_view custno) const;

    /// Receives the whole answer ({"info","result"}) of "week" and "total" (the rankings).
    using RankHandler = std::function<void(const std::string& type, const nlohmann::json& answer)>;
    void setRankHandler(RankHandler handler) { _rankHandler = std::move(handler); }

private:
    enum class Request { None, Version, Action, KeptSave };

    using Json = nlohmann::json;

    void post(Request kind, const std::string& address, const Json& envelope);
    void postAction();
    /// Sends the oldest kept save that must go before the action started last; false when none.
    bool sendKeptSave();
    void onKeptSaveAnswer(const std::string& errcode);
    /// The answer of "save": false when it failed (the message is shown then).
    bool applySaveAnswer(const std::string& errcode);
    void onAnswer(std::uint64_t serial, const engine::HttpResponse& response);
    void onTimeout();
    void finishRequest();
    void failRequest();
    [[nodiscard]] std::string failureMessage() const;

    void applyVersion(const Json& result);
    /// Applies an action's answer; false when its shape is wrong (nothing applied then).
    bool applyAction(const std::string& type, const Json& info, const Json& result);
    bool applyUserState(const Json& info, const Json& result);
    bool applyLoad(const Json& result);
    bool applyPlantOutcome(const std::string& type, const Json& info, const Json& result);
    bool applyCharge(const Json& result);

    void fillAction(const std::string& type, const std::any& etc);
    void keepKey(const Json& info);
    void substituteDeviceId();
    [[nodiscard]] std::string randomFraction();
    ConnectHost& host();

    ShopDay* _day = nullptr;
    ConnectServices _services;
    bool _servicesGiven = false;
    std::unique_ptr<EvtMgr> _ownEvtMgr;
    ConnectHost* _host = nullptr;

    std::string _custno;
    std::string _ukey;
    std::string _nick;
    std::string _connType;
    std::any _etc;
    Json _connObj = {{"info", Json::object()}, {"value", Json::object()}};
    engine::RepeatingTimer _timer{DEFAULT_TIMEOUT / 1000.0, 1};
    Request _request = Request::None;
    bool _inFlight = false;
    engine::HttpRequestId _requestId = 0;
    std::uint64_t _serial = 0;
    bool _connFlag = false;
    bool _attendFlag = false;
    bool _inviteFlag = true;
    std::string _boardUrl;
    std::string _boardOpen;
    Json _versionResult;
    SaveRecord _saveRecord;
    RankHandler _rankHandler;
    engine::LifeToken _life;
};

}  // namespace petalia
