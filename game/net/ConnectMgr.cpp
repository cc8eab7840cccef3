#include "game/net/ConnectMgr.h"

#include <array>
#include <charconv>
#include <string_view>

#include "engine/anim/Juggler.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Random.h"
#include "catalogue/PlantShop.h"
#include "game/manager/SoundIds.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/extensions/TnkANE.h"
#include "game/manager/EvtMgr.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/net/IdentityFiles.h"
#include "game/net/ServerSettings.h"
#include "game/net/ServerAnswer.h"
#include "game/day/ShopDay.h"

namespace petalia {
namespace {

using Json = nlohmann::json;


// Every action the manager knows, with the flag it goes out under.
struct ActionName {
    std::string_view type;
    std::string_view wireFlag;
};
constexpr std::array kActions{
    ActionName{"evt", "evt"},           ActionName{"attend", "attend"},       ActionName{"ustate", "ustate"},
    ActionName{"init", "init"},         ActionName{"load", "load"},           ActionName{"invite", "invite"},
    ActionName{"rubyinfo", "rubyinfo"}, ActionName{"save", "save"},           ActionName{"ssave", "save"},
    ActionName{"flowerSave", "flowerSave"}, ActionName{"setNick", "setNick"}, ActionName{"addSlot", "addSlot"},
    ActionName{"randPlant", "randPlant"}, ActionName{"strongPlant", "strongPlant"},
    ActionName{"week", "rank_week"},    ActionName{"total", "rank_total"},
};

const ActionName* findAction(std::string_view type) {
    for (const ActionName& action : kActions) {
        if (action.type == type) return &action;
    }
    return nullptr;
}

template <typename T>
T anyOr(const std::any& value, T fallback) {
    if (const T* held = std::any_cast<T>(&value)) return *held;
    return fallback;
}

// The refusals that mean the server did not accept who is asking.
bool isKeyRefusal(const std::string& errcode) { return errcode == "BAD_KEY" || errcode == "TOO_MANY"; }

// The actions that read or change the player's shop: the saves the server has not taken yet go
// before them, so that nothing older ever lands on top of something newer.
bool followsKeptSaves(std::string_view type) {
    return type == "load" || type == "save" || type == "ssave" || type == "flowerSave" || type == "addSlot" ||
           type == "randPlant" || type == "strongPlant" || type == "gold";
}

bool isMissingDeviceId(const std::string& id) {
    return id.empty() || id == "0" || id == "null" || id == "undefined";
}

}  // namespace

ConnectMgr::ConnectMgr() {
    _timer.onTick([this](int /*count*/) { onTimeout(); });
}

ConnectMgr::~ConnectMgr() {
    // A request still out is abandoned, so that nothing waits for its answer.
    if (_inFlight && _services.http != nullptr) _services.http->cancel(_requestId);
}

void ConnectMgr::setServices(const ConnectServices& services) {
    _services = services;
    _servicesGiven = true;
    if (_services.juggler != nullptr) _services.juggler->add(&_timer);
}

namespace {

ConnectServices servicesOfRuntime() {
    Runtime& rt = runtime();
    ConnectServices services;
    services.http = &rt.http;
    services.platform = &rt.platform;
    services.storage = &rt.storage;
    services.juggler = &rt.juggler();
    services.random = &rt.random;
    services.addresses = runAddresses();
    services.isWifi = [] { return TnkANE::getInstance().isWifi(); };
    services.adsoo = [] { TnkANE::getInstance().ADSoo(); };
    return services;
}

}  // namespace

void ConnectMgr::setGame(ShopDay* day) {
    _day = day;
    if (!_servicesGiven && hasRuntime()) setServices(servicesOfRuntime());
    if (!EvtMgr::hasInstance()) _ownEvtMgr = std::make_unique<EvtMgr>();
    _connObj = {{"info", Json::object()}, {"value", Json::object()}};
    _timer.reset();
    if (const std::string damaged = _saveRecord.read(_services.storage); !damaged.empty()) engine::debugLog(damaged);
    if (_services.storage == nullptr) return;
    const StoredIdentity stored = readStoredIdentity(*_services.storage);
    if (!stored.keptAside.empty()) {
        engine::debugLog("the customer number file was damaged; kept as " + stored.keptAside);
    }
    _custno = stored.custno;
    _ukey = stored.key;
}

void ConnectMgr::setHost(ConnectHost* host) { _host = host; }

ConnectHost& ConnectMgr::host() {
    static ConnectHost nobody;
    return _host != nullptr ? *_host : nobody;
}

// --- requests --------------------------------------------------------------------------------

void ConnectMgr::chkVersion() {
    host().showLoading();
    Json& info = _connObj["info"];
    Json& value = _connObj["value"];
    info["flag"] = "verchk";
    info["gid"] = Main::GAME_ID;
    value["adid"] = Main::AD_ID;
    value["iswifi"] = (Main::debug || !_services.isWifi) ? std::string() : _services.isWifi();
    post(Request::Version, _services.addresses.portal + std::string(VERSION_PATH), _connObj);
}

void ConnectMgr::startConn(const std::string& type, const std::any& etc, bool reFlag) {
    if (findAction(type) == nullptr) {
        engine::debugLog("unknown server action \"" + type + "\"");
        return;
    }
    _connFlag = false;
    _connType = type;
    _etc = etc;
    host().showLoading();
    if (!(reFlag && type == "save")) fillAction(type, etc);
    if (type == "rubyinfo" || type == "randPlant" || type == "strongPlant") host().hideLoading();
    // Written down before it goes out, so that no way of failing can lose it.
    if (type == "save") _saveRecord.keep(_connObj);
    if (type == "init" && !_saveRecord.empty()) {
        // The shop is being erased: an older save must not bring it back.
        engine::debugLog("unsent saves given up: the shop is erased");
        _saveRecord.clear();
    }
    if (!sendKeptSave()) postAction();
}

bool ConnectMgr::sendKeptSave() {
    if (!followsKeptSaves(_connType)) return false;
    // The last save kept by a "save" is its own envelope, which the action itself sends.
    const std::size_t ownSave = _connType == "save" ? 1 : 0;
    while (_saveRecord.saves().size() > ownSave) {
        Json envelope = _saveRecord.saves().front();
        if (envelope["info"]["ucode"] != _custno) {
            engine::debugLog("an unsent save of another customer number is given up");
            _saveRecord.forgetOldest();
            continue;
        }
        if (!_ukey.empty()) envelope["info"]["ukey"] = _ukey;
        post(Request::KeptSave, _services.addresses.data + std::string(ACTION_PATH), envelope);
        return true;
    }
    return false;
}

void ConnectMgr::postAction() { post(Request::Action, _services.addresses.data + std::string(ACTION_PATH), _connObj); }

void ConnectMgr::connCharge(const std::string& type, int box) {
    host().showLoading();
    _connFlag = false;
    _connType = type;
    _etc = box;
    Json& info = _connObj["info"];
    Json& value = _connObj["value"];
    info["flag"] = "charge";
    info["ucode"] = _custno;
    if (!_ukey.empty()) info["ukey"] = _ukey;
    value["cflag"] = "RTG";
    value["value"] = "G" + std::to_string(box);
    if (!sendKeptSave()) postAction();
}

void ConnectMgr::fillAction(const std::string& type, const std::any& etc) {
    const ActionName* action = findAction(type);
    if (action == nullptr) return;  // startConn refuses unknown actions before this
    Json& info = _connObj["info"];
    Json& value = _connObj["value"];
    info["flag"] = std::string(action->wireFlag);
    info["ucode"] = type == "ustate" ? std::string() : _custno;
    if (!_ukey.empty()) info["ukey"] = _ukey;

    const auto plantString = [] { return PlantMgr::hasInstance() ? PlantMgr::getInstance().getSaveData() : std::string(); };
    if (type == "evt") {
        value["lang"] = Main::LANG;
    } else if (type == "attend") {
        if (EvtMgr::hasInstance() && EvtMgr::getInstance().hasEvt("attend2")) value["evtruby"] = 2;
    } else if (type == "ustate") {
        substituteDeviceId();
        _nick = anyOr<std::string>(etc, "");
        value["id"] = Main::DEVICE_ID;
        value["nick"] = _nick;
    } else if (type == "init") {
        if (ItemMgr::hasInstance()) ItemMgr::getInstance().reset();
        value["id"] = Main::DEVICE_ID;
    } else if (type == "save" || type == "ssave") {
        if (_day != nullptr) {
            value["level"] = _day->getLevel();
            value["exp"] = _day->getExp();
            value["gold"] = _day->getGold();
        }
        value["daygold"] = anyOr<int>(etc, 0);
        value[kSaveSequenceMember] = _saveRecord.nextSequence();
        value["item"] = ItemMgr::hasInstance() ? ItemMgr::getInstance().getSaveData() : std::string();
        value["flower"] = plantString();
    } else if (type == "flowerSave") {
        value["flower"] = plantString();
    } else if (type == "setNick") {
        _nick = anyOr<std::string>(etc, "");
        value["nick"] = _nick;
    } else if (type == "addSlot") {
        const auto slot = anyOr<SlotPurchase>(etc, {});
        value["kind"] = slot.category;
        value["cost"] = slot.cost;
    } else if (type == "randPlant") {
        const auto adoption = anyOr<Adoption>(etc, {});
        value["flag"] = adoption.way;
        value["cost"] = adoption.cost;
        value["flower"] = plantString();
    } else if (type == "strongPlant") {
        const auto attempt = anyOr<Strengthening>(etc, {});
        PlantMgr::PlantRef plant = PlantMgr::hasInstance() ? PlantMgr::getInstance().getItem(attempt.index) : nullptr;
        value["gold"] = _day != nullptr ? _day->getGold() : 0;
        value["flower"] = plantString();
        value["index"] = attempt.index;
        value["code"] = plant != nullptr ? plant->code() : std::string();
        value["ruby"] = attempt.tonic ? catalogue::kTonicRubies : 0;
    } else if (type == "week" || type == "total") {
        value["sidx"] = 0;
        value["lcnt"] = 100;
    }
}

void ConnectMgr::post(Request kind, const std::string& address, const Json& envelope) {
    // One connection: a new request abandons the one in flight.
    if (_inFlight && _services.http != nullptr) _services.http->cancel(_requestId);
    ++_serial;
    _request = kind;
    _inFlight = true;
    _timer.reset();
    if (_services.http == nullptr) {
        failRequest();
        return;
    }
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = address + "?ran=" + randomFraction();
    request.contentType = "application/x-www-form-urlencoded";
    request.body = engine::encodeFormFields(
        {{"myObject", envelope.dump(-1, ' ', false, Json::error_handler_t::replace)}});
    request.timeoutSeconds = DEFAULT_TIMEOUT / 1000.0;
    const std::uint64_t serial = _serial;
    _requestId = _services.http->send(std::move(request), engine::whileAlive(_life.watch(), [this, serial](const engine::HttpResponse& response) {
                                          onAnswer(serial, response);
                                      }));
    _timer.start();
}

void ConnectMgr::onAnswer(std::uint64_t serial, const engine::HttpResponse& response) {
    // An answer after its failure, or of an abandoned request, is never applied.
    if (!_inFlight || serial != _serial) return;
    if (!response.ok()) {
        failRequest();
        return;
    }
    auto answer = parseServerAnswer(response.body);
    if (!answer) {
        failRequest();
        return;
    }
    const Request kind = _request;
    if (kind == Request::KeptSave) {
        onKeptSaveAnswer(answer->errcode());
        return;
    }
    finishRequest();
    if (kind == Request::Version) {
        if (!answer->result.is_object()) {
            host().hideLoading();
            host().showPopup("conn_err", {});
            return;
        }
        applyVersion(answer->result);
        return;
    }
    host().hideLoading();
    if (_connType == "save") {
        _connFlag = applySaveAnswer(answer->errcode());
        return;
    }
    if (isKeyRefusal(answer->errcode())) {
        host().showPopup(failureMessage(), {});
        return;
    }
    _connFlag = true;
    if (!applyAction(_connType, answer->info, answer->result)) {
        _connFlag = false;
        host().showPopup(failureMessage(), {});
    }
}

void ConnectMgr::onKeptSaveAnswer(const std::string& errcode) {
    if (errcode == "TOO_MANY") {
        failRequest();
        return;
    }
    if (errcode != "TRUE") engine::debugLog("the server refused an unsent save (" + errcode + "): it is given up");
    _saveRecord.forgetOldest();
    finishRequest();
    if (!sendKeptSave()) postAction();
}

bool ConnectMgr::applySaveAnswer(const std::string& errcode) {
    if (errcode == "TOO_MANY") {
        host().showPopup(failureMessage(), {});
        return false;
    }
    _saveRecord.forget(_connObj);
    if (errcode == "TRUE") return true;
    engine::debugLog("the server refused a save (" + errcode + "): it is not offered again");
    host().showPopup("conn_err", {});
    return false;
}

void ConnectMgr::onTimeout() {
    if (!_inFlight) return;
    if (_services.http != nullptr) _services.http->cancel(_requestId);
    failRequest();
}

void ConnectMgr::finishRequest() {
    _timer.reset();
    _inFlight = false;
    _requestId = 0;
}

void ConnectMgr::failRequest() {
    const bool version = _request == Request::Version;
    finishRequest();
    host().hideLoading();
    host().showPopup(version ? std::string("conn_err") : failureMessage(), {});
}

std::string ConnectMgr::failureMessage() const {
    if (_connType == "save") return "conn_resave";
    if (_connType == "addSlot" || _connType == "strongPlant" || _connType == "randPlant") return "conn_err2";
    return "conn_err";
}

// --- answers ---------------------------------------------------------------------------------

void ConnectMgr::applyVersion(const Json& result) {
    const bool adsoo = textMember(result, "adsoo") == "true" && !Main::debug;
    const auto version = numberMember(result, "version");
    if (version && Main::GAME_VERSION < *version) {
        host().showPopup("ver_err", *version);
        host().hideLoading();
        if (adsoo && _services.adsoo) _services.adsoo();
        return;
    }
    _versionResult = result;
    host().versionChecked(result);
    if (auto url = textMember(result, "board_url")) _boardUrl = *url;
    if (auto open = textMember(result, "board_open")) {
        _boardOpen = *open;
    } else if (auto it = result.find("board_open"); it != result.end() && it->is_boolean()) {
        _boardOpen = it->get<bool>() ? "true" : "false";
    }
    if (adsoo && _services.adsoo) _services.adsoo();
    startConn("evt");
}

bool ConnectMgr::applyAction(const std::string& type, const Json& info, const Json& result) {
    ShopDay* purse = _day;
    if (type == "evt") {
        const auto serverTime = int64Member(info, "svrtime");
        if (!serverTime || !result.is_array()) return false;
        if (EvtMgr::hasInstance()) {
            EvtMgr::getInstance().setSvrTime(*serverTime);
            EvtMgr::getInstance().setEvtData(result);
        }
        if (!_custno.empty()) {
            startConn("attend");
        } else {
            host().titleReady();
        }
        return true;
    }
    if (type == "attend") {
        if (textMember(info, "errcode") == "TRUE") _attendFlag = true;
        host().titleReady();
        return true;
    }
    if (type == "ustate") return applyUserState(info, result);
    if (type == "init") {
        startConn("load");
        return true;
    }
    if (type == "load") return applyLoad(result);
    if (type == "invite" || type == "rubyinfo") {
        const auto ruby = intMember(result, "ruby");
        if (!ruby) return false;
        if (purse != nullptr) purse->setRuby(*ruby);
        return true;
    }
    if (type == "flowerSave" || type == "setNick") return true;
    if (type == "ssave") {
        // Shop mode stays until the server took the save.
        if (textMember(info, "errcode") != "TRUE") return false;
        host().shopSaved();
        return true;
    }
    if (type == "addSlot") {
        const auto ruby = intMember(result, "ruby");
        const auto volume1 = intMember(result, "volume1");
        const auto volume2 = intMember(result, "volume2");
        const auto volume3 = intMember(result, "volume3");
        if (!ruby || !volume1 || !volume2 || !volume3) return false;
        if (purse != nullptr) {
            purse->setRuby(*ruby);
            purse->setVolume1(*volume1);
            purse->setVolume2(*volume2);
            purse->setVolume3(*volume3);
        }
        host().completeConn("addSlot", {{"errcode", textMember(info, "errcode").value_or("")},
                                        {"ruby", *ruby},
                                        {"volume1", *volume1},
                                        {"volume2", *volume2},
                                        {"volume3", *volume3}});
        return true;
    }
    if (type == "randPlant" || type == "strongPlant") return applyPlantOutcome(type, info, result);
    if (type == "week" || type == "total") {
        if (!result.is_object()) return false;
        if (_rankHandler) _rankHandler(type, {{"info", info}, {"result", result}});
        return true;
    }
    if (type == "gold") {
        if (!applyCharge(result)) return false;
        const std::string errcode = textMember(info, "errcode").value_or("");
        if (errcode != "TRUE") {
            host().showPopup(errcode == "SHORT_RUBY" ? "link_rubycharge" : "conn_err", {});
            return true;
        }
        host().playSound(sfx::PURCHASE);
        host().showPopup("end_charge", {});
        _connObj = {{"info", Json::object()}, {"value", Json::object()}};
        return true;
    }
    return false;
}

void ConnectMgr::keepKey(const Json& info) {
    const auto key = textMember(info, "ukey");
    if (!key || !isPlayerKey(*key) || *key == _ukey) return;
    _ukey = *key;
    if (_services.storage == nullptr || !writePlayerKey(*_services.storage, _ukey)) {
        engine::debugLog("파일저장오류!! (player key file)");
    }
}

bool ConnectMgr::applyUserState(const Json& info, const Json& result) {
    const auto state = intMember(result, "user_state");
    if (!state) return false;
    if (*state == 2) {
        host().showPopup("conn_err", {});
        return true;
    }
    if (*state != 0 && *state != 1) return true;
    const auto custno = idMember(info, "ucode");
    if (!custno || !isCustomerNumber(*custno)) return false;
    _custno = *custno;
    keepKey(info);
    const auto writeFile = [this] {
        if (_services.storage == nullptr || !writeCustomerNumber(*_services.storage, _custno)) {
            engine::debugLog("파일저장오류!!");
        }
    };
    if (*state == 0) {
        startConn("init");
        writeFile();
    } else {
        writeFile();
        startConn("load");
    }
    return true;
}

bool ConnectMgr::applyLoad(const Json& result) {
    const auto level = intMember(result, "level");
    const auto exp = intMember(result, "exp");
    const auto gold = intMember(result, "gold");
    const auto ruby = intMember(result, "ruby");
    const auto best = intMember(result, "best");
    const auto volume1 = intMember(result, "volume1");
    const auto volume2 = intMember(result, "volume2");
    const auto volume3 = intMember(result, "volume3");
    if (!level || !exp || !gold || !ruby || !best || !volume1 || !volume2 || !volume3) return false;
    if (_day != nullptr) {
        _day->setLevel(*level);
        _day->setExp(*exp);
        _day->setGold(*gold);
        _day->setRuby(*ruby);
        _day->setBest(*best);
        _day->setVolume1(*volume1);
        _day->setVolume2(*volume2);
        _day->setVolume3(*volume3);
    }
    // A missing item or plant string gives the starting set, as a new shop has.
    if (ItemMgr::hasInstance()) ItemMgr::getInstance().setData(textMember(result, "item").value_or(""));
    if (PlantMgr::hasInstance()) {
        const auto flower = textMember(result, "flower");
        PlantMgr::getInstance().setData(flower ? std::optional<std::string_view>(*flower) : std::nullopt);
    }
    if (auto nick = textMember(result, "nick")) _nick = *nick;
    _saveRecord.knowServerSequence(int64Member(result, "saveseq").value_or(0));
    host().openShop();
    return true;
}

bool ConnectMgr::applyPlantOutcome(const std::string& type, const Json& info, const Json& result) {
    // Refusals carry the balances and plants the server holds; the outcome only when carried out.
    const std::string errcode = textMember(info, "errcode").value_or("");
    const auto ruby = intMember(result, "ruby");
    const auto gold = intMember(result, "gold");
    const auto flower = textMember(result, "flower");
    if (!ruby || !gold || !flower) return false;
    Json record = {{"errcode", errcode}, {"ruby", *ruby}, {"gold", *gold}, {"flower", *flower}};
    if (errcode == "TRUE") {
        if (type == "randPlant") {
            const auto code = textMember(result, "code");
            const auto grade = intMember(result, "grade");
            if (!code || !grade) return false;
            record["code"] = *code;
            record["grade"] = *grade;
        } else {
            const auto success = intMember(result, "success");
            const auto index = intMember(result, "index");
            if (!success || (*success != 0 && *success != 1) || !index) return false;
            record["success"] = *success == 1;
            record["index"] = *index;
        }
    }
    if (_day != nullptr) {
        _day->setRuby(*ruby);
        _day->setGold(*gold);
    }
    if (PlantMgr::hasInstance()) PlantMgr::getInstance().setData(*flower);
    host().completeConn(type, record);
    return true;
}

bool ConnectMgr::applyCharge(const Json& result) {
    const auto ruby = intMember(result, "ruby");
    const auto gold = intMember(result, "gold");
    if (!ruby || !gold) return false;
    if (_day != nullptr) {
        _day->setRuby(*ruby);
        _day->setGold(*gold);
    }
    return true;
}

// --- identity and links ----------------------------------------------------------------------

void ConnectMgr::substituteDeviceId() {
    if (!isMissingDeviceId(Main::DEVICE_ID)) return;
    Main::DEVICE_ID = "none" + randomFraction().substr(2, 16);
}

void ConnectMgr::connAdKesto(const std::string& flag, const std::string& pname, int reward_type, int reward_code) {
    if (_services.http == nullptr) return;
    const Json envelope = {{"info",
                            {{"flag", flag},
                             {"uid", Main::DEVICE_ID},
                             {"appid", Main::APP_ID},
                             {"adid", Main::AD_ID},
                             {"gcode", Main::GAME_ID},
                             {"reward_type", reward_type},
                             {"reward_code", reward_code},
                             {"reward_app", pname}}}};
    // No time-out of the game's own: the report waits as long as the transport lets it.
    constexpr double kTransportLimitSeconds = 120;
    const std::string url = _services.addresses.portal + std::string(ADKESTO_PATH) + "?ran=" + randomFraction();
    _services.http->postForm(url, {{"myObject", envelope.dump()}}, kTransportLimitSeconds,
                             engine::whileAlive(_life.watch(), [this](const engine::HttpResponse& response) {
                                 if (response.error == engine::HttpError::ConnectionFailed) host().showPopup("conn_err", {});
                             }));
}

std::string ConnectMgr::randomFraction() {
    static engine::DefaultRandom fallback;
    engine::Random& random = _services.random != nullptr ? *_services.random : fallback;
    const double r = random.next();
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), r, std::chars_format::fixed);
    if (error != std::errc()) return "0";
    return std::string(text.data(), end);
}

void ConnectMgr::linkBoard() {
    if (_services.platform == nullptr || _boardUrl.empty()) return;
    _services.platform->openUrlWithPost(_boardUrl, {{"sgcode", Main::GAME_ID}, {"app_custno", _custno}});
}

void ConnectMgr::linkMoreGames() {
    if (_services.platform == nullptr) return;
    _services.platform->openUrl(_services.addresses.portal + "?LANG=" + Main::LANG);
}

void ConnectMgr::linkMarket() {
    if (_services.platform == nullptr) return;
    _services.platform->openUrl(_services.addresses.store);
    if (_services.juggler == nullptr) {
        quitApp();
        return;
    }
    engine::PlatformServices* platform = _services.platform;
    _services.juggler->delayedCall([platform] { platform->quit(); }, 1.0);
}

void ConnectMgr::quitApp() {
    if (_services.platform != nullptr) _services.platform->quit();
}

void ConnectMgr::uploadPicture(std::string jpeg, std::function<void(bool stored)> onDone) {
    if (_services.http == nullptr || _custno.empty()) {
        if (onDone) onDone(false);
        return;
    }
    std::vector<engine::MultipartPart> parts;
    parts.push_back({"ucode", _custno, std::nullopt, {}});
    if (!_ukey.empty()) parts.push_back({"ukey", _ukey, std::nullopt, {}});
    parts.push_back({"simg", std::move(jpeg), std::string("profile_img"), "image/jpeg"});
    const std::string url = _services.addresses.data + std::string(UPLOAD_PATH) + "?nocashe=" + randomFraction();
    _services.http->upload(url, std::move(parts), DEFAULT_TIMEOUT / 1000.0,
                           engine::whileAlive(_life.watch(), [onDone = std::move(onDone)](const engine::HttpResponse& response) {
                               if (!onDone) return;
                               const auto answer = response.ok() ? parseServerAnswer(response.body) : std::nullopt;
                               onDone(answer && answer->errcode() == "TRUE");
                           }));
}

std::string ConnectMgr::pictureUrl(std::string_view custno) const {
    // The folder is the number made of the 7th to 9th characters (0 when they are not digits).
    int bucket = 0;
    if (custno.size() > 6) {
        const std::string_view part = custno.substr(6, 3);
        std::from_chars(part.data(), part.data() + part.size(), bucket);
        if (bucket < 0) bucket = 0;
    }
    return _services.addresses.data + std::string(PICTURE_PATH) + "/" + std::to_string(bucket) + "/" +
           std::string(custno) + ".profile_img";
}

}  // namespace petalia
