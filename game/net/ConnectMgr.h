#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/event/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/RepeatingTimer.h"
#include "game/net/GameActions.h"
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
    /// A message key, routed by Game::showPopup.
    virtual void showPopup(const std::string& /*type*/) {}
    /// The message "ver_err": a newer version than this one exists.
    virtual void showNewerVersion(double /*version*/) {}
    /// The start-up requests are through: the title screen becomes touchable.
    virtual void titleReady() {}
    /// The player's data is loaded: the navigation event "introToGame" goes up through Game.
    virtual void openShop() {}
    /// The save at the end of shop mode was taken: shop mode ends (InGame::endShop).
    virtual void shopSaved() {}
    /// An effect sound of the sound manager.
    virtual void playSound(int /*id*/) {}
    /// The version check's "result" for the house ads and the ad manager.
    virtual void versionChecked(const nlohmann::json& /*result*/) {}
};

/// The one connection manager: the transport of the version check and of every game action
/// (the request envelope, the time-out, the customer number, the player key and their files).
/// One per process. An action is a typed request (GameActions.h) with, optionally, the handler
/// of its typed answer; the manager fills the envelope, sends it and parses the answer. What
/// the answer changes in the purse, the item levels and the plants goes to the shop's model
/// (game/day/ShopAnswers.h), then the handler of whoever asked runs. The manager keeps its own
/// part: the identity, the start-up chain ("evt", "attend", "ustate", "init", "load"), the
/// kept saves and the messages of failures.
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
    static constexpr std::string_view VERSION_PATH = protocol::path::kVersion;
    static constexpr std::string_view ACTION_PATH = protocol::path::kActions;
    static constexpr std::string_view UPLOAD_PATH = protocol::path::kPictureUpload;
    static constexpr std::string_view PICTURE_PATH = protocol::path::kPictures;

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
    /// Starts a game action. `done` receives its parsed answer once the shop's model has taken
    /// it, also when the server refused the action (the answer's errcode says so); never on a
    /// failure, a refused player key, or when another action abandoned this one; for a "save",
    /// only once the server took it. Tie `done` to its owner (engine::whileAlive) when the owner
    /// may go first.
    template <typename ActionRequest>
    void startConn(const ActionRequest& request, action::Completion<ActionRequest> done = {});
    /// The gold exchange: `type` is "gold", `box` the box number 1 to 6.
    void connCharge(const std::string& type, int box);
    /// A cross-promotion report to the portal: an envelope of its own on a connection of its
    /// own, without the loading indicator; the answer is not used, a connection error shows
    /// "conn_err".
    void connAdKesto(const std::string& flag, const std::string& pname, int reward_type, int reward_code);
    static constexpr std::string_view ADKESTO_PATH = protocol::path::kCrossPromotion;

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

private:
    enum class Request { None, Version, Action, KeptSave };

    using Json = nlohmann::json;
    /// Parses the answer of the action in flight and applies it; false when its shape is wrong
    /// (nothing applied then).
    using AnswerReader = std::function<bool(const ServerAnswer& answer)>;
    using EnvelopeFiller = std::function<void(Json& value)>;

    /// The frame of every action: the envelope's common members, then `filler` (none: the envelope
    /// goes out as it is), the kept saves and the post.
    void beginAction(const action::ActionTraits& traits, const EnvelopeFiller& filler, AnswerReader read);

    void post(Request kind, const std::string& address, const Json& envelope);
    void postAction();
    /// Sends the oldest kept save that must go before the action started last; false when none.
    bool sendKeptSave();
    void onKeptSaveAnswer(const std::string& errcode);
    /// The answer of "save": false when it failed (the message is shown then).
    bool applySaveAnswer(const std::string& errcode);
    void onAnswer(std::uint64_t serial, const engine::HttpResponse& response);
    /// Hands the answer to the reader of the action in flight; false when its shape is wrong.
    bool takeAnswer(const ServerAnswer& answer);
    void onTimeout();
    void finishRequest();
    void failRequest();
    [[nodiscard]] std::string failureMessage() const;
    [[nodiscard]] bool followsKeptSaves() const;

    void applyVersion(const Json& result);

    // What each action puts into "value" beyond the common members.
    void fill(const action::Events& request, Json& value);
    void fill(const action::Attend& request, Json& value);
    void fill(const action::UserState& request, Json& value);
    void fill(const action::Init& request, Json& value);
    void fill(const action::Save& request, Json& value);
    void fill(const action::ShopSave& request, Json& value);
    void fill(const action::FlowerSave& request, Json& value);
    void fill(const action::SetNick& request, Json& value);
    void fill(const action::AddSlot& request, Json& value);
    void fill(const action::RandPlant& request, Json& value);
    void fill(const action::StrongPlant& request, Json& value);
    void fill(const action::Ranking& request, Json& value);
    void fill(const action::Charge& request, Json& value);
    /// The actions with nothing of their own.
    template <typename ActionRequest>
    void fill(const ActionRequest& /*request*/, Json& /*value*/) {}
    void fillSave(int dayGold, Json& value);

    // The manager's own part of an answer (the identity, the start-up chain, the messages); the
    // rest goes to the shop's model.
    void take(const action::Events& request, const action::Events::Result& result);
    void take(const action::Attend& request, const action::Attend::Result& result);
    void take(const action::UserState& request, const action::UserState::Result& result);
    void take(const action::Init& request, const action::Outcome& result);
    void take(const action::Load& request, const action::Load::Result& result);
    void take(const action::ShopSave& request, const action::Outcome& result);
    void take(const action::Charge& request, const action::Charge::Result& result);
    /// The actions whose answer only the shop's model takes, if anything.
    template <typename ActionRequest, typename Result>
    void take(const ActionRequest& request, const Result& result);

    void keepKey(const std::string& key);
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
    const action::ActionTraits* _traits = nullptr;
    AnswerReader _read;
    Json _connObj = {{protocol::envelope::kInfo, Json::object()}, {protocol::envelope::kValue, Json::object()}};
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
    engine::LifeToken _life;
};

}  // namespace petalia
