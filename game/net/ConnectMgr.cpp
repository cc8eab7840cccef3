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
#include "game/day/ShopAnswers.h"
#include "game/day/ShopDay.h"

namespace petalia {
namespace {

using Json = nlohmann::json;


namespace envelope = protocol::envelope;
namespace member = protocol::member;
namespace errcode = protocol::errcode;

Json emptyEnvelope() { return {{envelope::kInfo, Json::object()}, {envelope::kValue, Json::object()}}; }

// The refusals that mean the server did not accept who is asking.
bool isKeyRefusal(const std::string& code) { return code == errcode::kBadKey || code == errcode::kTooMany; }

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
    _connObj = emptyEnvelope();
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
    Json& info = _connObj[envelope::kInfo];
    Json& value = _connObj[envelope::kValue];
    info[protocol::info::kFlag] = protocol::flag::kVersion;
    info[protocol::info::kGameId] = Main::GAME_ID;
    value[member::kAdId] = Main::AD_ID;
    value[member::kWifi] = (Main::debug || !_services.isWifi) ? std::string() : _services.isWifi();
    post(Request::Version, _services.addresses.portal + std::string(VERSION_PATH), _connObj);
}

template <typename ActionRequest>
void ConnectMgr::startConn(const ActionRequest& request, action::Completion<ActionRequest> done) {
    const action::ActionTraits* traits = action::traitsOf(action::typeOf(request));
    if (traits == nullptr) return;  // every request type has its traits
    EnvelopeFiller filler;
    if constexpr (std::is_same_v<ActionRequest, action::Save>) {
        // A resent save goes out as the failed one did.
        if (!request.resend) filler = [this, &request](Json& value) { fill(request, value); };
    } else {
        filler = [this, &request](Json& value) { fill(request, value); };
    }
    beginAction(*traits, filler, [this, request, done = std::move(done)](const ServerAnswer& answer) {
        const auto result = action::parseAnswer(request, answer);
        if (!result) return false;
        take(request, *result);
        if (done) done(*result);
        return true;
    });
}

void ConnectMgr::connCharge(const std::string& type, int box) {
    if (type != action::Charge::kType) {
        engine::debugLog("unknown exchange \"" + type + "\"");
        return;
    }
    startConn(action::Charge{box});
}

void ConnectMgr::beginAction(const action::ActionTraits& traits, const EnvelopeFiller& filler, AnswerReader read) {
    _connFlag = false;
    _connType = std::string(traits.type);
    _traits = &traits;
    _read = std::move(read);
    host().showLoading();
    if (filler) {
        Json& info = _connObj[envelope::kInfo];
        Json& value = _connObj[envelope::kValue];
        info[protocol::info::kFlag] = std::string(protocol::flagOf(traits.wire));
        info[protocol::info::kCustno] = traits.wire == protocol::Action::UserState ? std::string() : _custno;
        if (!_ukey.empty()) info[protocol::info::kKey] = _ukey;
        filler(value);
    }
    if (traits.silent) host().hideLoading();
    // Written down before it goes out, so that no way of failing can lose it.
    if (traits.type == action::Save::kType) _saveRecord.keep(_connObj);
    if (traits.wire == protocol::Action::Init && !_saveRecord.empty()) {
        // The shop is being erased: an older save must not bring it back.
        engine::debugLog("unsent saves given up: the shop is erased");
        _saveRecord.clear();
    }
    if (!sendKeptSave()) postAction();
}

bool ConnectMgr::followsKeptSaves() const { return _traits != nullptr && _traits->afterKeptSaves; }

bool ConnectMgr::sendKeptSave() {
    if (!followsKeptSaves()) return false;
    // The last save kept by a "save" is its own envelope, which the action itself sends.
    const std::size_t ownSave = _connType == action::Save::kType ? 1 : 0;
    while (_saveRecord.saves().size() > ownSave) {
        Json kept = _saveRecord.saves().front();
        Json& info = kept[envelope::kInfo];
        if (info[protocol::info::kCustno] != _custno) {
            engine::debugLog("an unsent save of another customer number is given up");
            _saveRecord.forgetOldest();
            continue;
        }
        if (!_ukey.empty()) info[protocol::info::kKey] = _ukey;
        post(Request::KeptSave, _services.addresses.data + std::string(ACTION_PATH), kept);
        return true;
    }
    return false;
}

void ConnectMgr::postAction() { post(Request::Action, _services.addresses.data + std::string(ACTION_PATH), _connObj); }

// --- what each action sends ------------------------------------------------------------------

namespace {

std::string plantString() { return PlantMgr::hasInstance() ? PlantMgr::getInstance().getSaveData() : std::string(); }

}  // namespace

void ConnectMgr::fill(const action::Events&, Json& value) { value[member::kLanguage] = Main::LANG; }

void ConnectMgr::fill(const action::Attend&, Json& value) {
    if (EvtMgr::hasInstance() && EvtMgr::getInstance().hasEvt("attend2")) value[member::kEventRuby] = 2;
}

void ConnectMgr::fill(const action::UserState& request, Json& value) {
    substituteDeviceId();
    _nick = request.nick;
    value[member::kDeviceId] = Main::DEVICE_ID;
    value[member::kNick] = _nick;
}

void ConnectMgr::fill(const action::Init&, Json& value) {
    if (ItemMgr::hasInstance()) ItemMgr::getInstance().reset();
    value[member::kDeviceId] = Main::DEVICE_ID;
}

void ConnectMgr::fillSave(int dayGold, Json& value) {
    if (_day != nullptr) {
        value[member::kLevel] = _day->getLevel();
        value[member::kExp] = _day->getExp();
        value[member::kGold] = _day->getGold();
    }
    value[member::kDayGold] = dayGold;
    value[member::kSaveSequence] = _saveRecord.nextSequence();
    value[member::kItem] = ItemMgr::hasInstance() ? ItemMgr::getInstance().getSaveData() : std::string();
    value[member::kFlower] = plantString();
}

void ConnectMgr::fill(const action::Save& request, Json& value) { fillSave(request.dayGold, value); }
void ConnectMgr::fill(const action::ShopSave& request, Json& value) { fillSave(request.dayGold, value); }
void ConnectMgr::fill(const action::FlowerSave&, Json& value) { value[member::kFlower] = plantString(); }

void ConnectMgr::fill(const action::SetNick& request, Json& value) {
    _nick = request.nick;
    value[member::kNick] = _nick;
}

void ConnectMgr::fill(const action::AddSlot& request, Json& value) {
    value[member::kSlotKind] = request.category;
    value[member::kCost] = request.cost;
}

void ConnectMgr::fill(const action::RandPlant& request, Json& value) {
    value[member::kPayment] = request.way;
    value[member::kCost] = request.cost;
    value[member::kFlower] = plantString();
}

void ConnectMgr::fill(const action::StrongPlant& request, Json& value) {
    PlantMgr::PlantRef plant = PlantMgr::hasInstance() ? PlantMgr::getInstance().getItem(request.index) : nullptr;
    value[member::kGold] = _day != nullptr ? _day->getGold() : 0;
    value[member::kFlower] = plantString();
    value[member::kIndex] = request.index;
    value[member::kCode] = plant != nullptr ? plant->code() : std::string();
    value[member::kRuby] = request.tonic ? catalogue::kTonicRubies : 0;
}

void ConnectMgr::fill(const action::Ranking&, Json& value) {
    value[member::kRankStart] = 0;
    value[member::kRankCount] = 100;
}

void ConnectMgr::fill(const action::Charge& request, Json& value) {
    value[member::kChargeKind] = protocol::kChargeRubiesToGold;
    value[member::kChargeBox] = protocol::kChargeBoxPrefix + std::to_string(request.box);
}

// --- transport -------------------------------------------------------------------------------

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
    request.url = address + "?" + protocol::kCacheBuster + "=" + randomFraction();
    request.contentType = "application/x-www-form-urlencoded";
    request.body = engine::encodeFormFields(
        {{protocol::kFormField, envelope.dump(-1, ' ', false, Json::error_handler_t::replace)}});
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
            host().showPopup("conn_err");
            return;
        }
        applyVersion(answer->result);
        return;
    }
    host().hideLoading();
    if (_connType == action::Save::kType) {
        _connFlag = applySaveAnswer(answer->errcode());
        if (_connFlag) takeAnswer(*answer);
        return;
    }
    if (isKeyRefusal(answer->errcode())) {
        host().showPopup(failureMessage());
        return;
    }
    _connFlag = true;
    if (!takeAnswer(*answer)) {
        _connFlag = false;
        host().showPopup(failureMessage());
    }
}

bool ConnectMgr::takeAnswer(const ServerAnswer& answer) {
    // Taken out first: applying the answer may start the next action, which replaces it.
    const AnswerReader read = std::move(_read);
    _read = nullptr;
    return read && read(answer);
}

void ConnectMgr::onKeptSaveAnswer(const std::string& code) {
    if (code == errcode::kTooMany) {
        failRequest();
        return;
    }
    if (code != errcode::kDone) engine::debugLog("the server refused an unsent save (" + code + "): it is given up");
    _saveRecord.forgetOldest();
    finishRequest();
    if (!sendKeptSave()) postAction();
}

bool ConnectMgr::applySaveAnswer(const std::string& code) {
    if (code == errcode::kTooMany) {
        host().showPopup(failureMessage());
        return false;
    }
    _saveRecord.forget(_connObj);
    if (code == errcode::kDone) return true;
    engine::debugLog("the server refused a save (" + code + "): it is not offered again");
    host().showPopup("conn_err");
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
    host().showPopup(version ? std::string("conn_err") : failureMessage());
}

std::string ConnectMgr::failureMessage() const {
    return _traits != nullptr ? std::string(_traits->failure) : std::string("conn_err");
}

// --- answers ---------------------------------------------------------------------------------

void ConnectMgr::applyVersion(const Json& result) {
    const bool adsoo = textMember(result, member::kAdsoo) == "true" && !Main::debug;
    const auto version = numberMember(result, member::kVersion);
    if (version && Main::GAME_VERSION < *version) {
        host().showNewerVersion(*version);
        host().hideLoading();
        if (adsoo && _services.adsoo) _services.adsoo();
        return;
    }
    _versionResult = result;
    host().versionChecked(result);
    if (auto url = textMember(result, member::kBoardUrl)) _boardUrl = *url;
    if (auto open = textMember(result, member::kBoardOpen)) {
        _boardOpen = *open;
    } else if (auto it = result.find(member::kBoardOpen); it != result.end() && it->is_boolean()) {
        _boardOpen = it->get<bool>() ? "true" : "false";
    }
    if (adsoo && _services.adsoo) _services.adsoo();
    startConn(action::Events{});
}

template <typename ActionRequest, typename Result>
void ConnectMgr::take(const ActionRequest& /*request*/, const Result& result) {
    if constexpr (requires { applyToShop(_day, result); }) applyToShop(_day, result);
}

void ConnectMgr::take(const action::Events&, const action::Events::Result& result) {
    if (EvtMgr::hasInstance()) {
        EvtMgr::getInstance().setSvrTime(result.serverTime);
        EvtMgr::getInstance().setEvtData(result.events);
    }
    if (!_custno.empty()) {
        startConn(action::Attend{});
    } else {
        host().titleReady();
    }
}

void ConnectMgr::take(const action::Attend&, const action::Attend::Result& result) {
    if (result.done()) _attendFlag = true;
    host().titleReady();
}

void ConnectMgr::take(const action::UserState&, const action::UserState::Result& result) {
    if (result.state == 2) {
        host().showPopup("conn_err");
        return;
    }
    if (result.state != 0 && result.state != 1) return;
    _custno = result.custno;
    if (result.key) keepKey(*result.key);
    const auto writeFile = [this] {
        if (_services.storage == nullptr || !writeCustomerNumber(*_services.storage, _custno)) {
            engine::debugLog("파일저장오류!!");
        }
    };
    if (result.state == 0) {
        startConn(action::Init{});
        writeFile();
    } else {
        writeFile();
        startConn(action::Load{});
    }
}

void ConnectMgr::take(const action::Init&, const action::Outcome& outcome) {
    // A refused erasure is told; the load then brings back the shop as the server kept it.
    if (!outcome.done()) host().showPopup("conn_err");
    startConn(action::Load{});
}

void ConnectMgr::take(const action::Load&, const action::Load::Result& result) {
    applyToShop(_day, result);
    if (result.nick) _nick = *result.nick;
    _saveRecord.knowServerSequence(result.saveSequence);
    host().openShop();
}

void ConnectMgr::take(const action::ShopSave&, const action::Outcome&) { host().shopSaved(); }

void ConnectMgr::take(const action::Charge&, const action::Charge::Result& result) {
    applyToShop(_day, result);
    if (!result.done()) {
        host().showPopup(result.errcode == errcode::kShortRuby ? "link_rubycharge" : "conn_err");
        return;
    }
    host().playSound(sfx::PURCHASE);
    host().showPopup("end_charge");
    _connObj = emptyEnvelope();
}

void ConnectMgr::keepKey(const std::string& key) {
    if (key == _ukey) return;
    _ukey = key;
    if (_services.storage == nullptr || !writePlayerKey(*_services.storage, _ukey)) {
        engine::debugLog("파일저장오류!! (player key file)");
    }
}

// --- identity and links ----------------------------------------------------------------------

void ConnectMgr::substituteDeviceId() {
    if (!isMissingDeviceId(Main::DEVICE_ID)) return;
    Main::DEVICE_ID = "none" + randomFraction().substr(2, 16);
}

void ConnectMgr::connAdKesto(const std::string& flag, const std::string& pname, int reward_type, int reward_code) {
    if (_services.http == nullptr) return;
    namespace info = protocol::info;
    const Json report = {{envelope::kInfo,
                          {{info::kFlag, flag},
                           {info::kDeviceId, Main::DEVICE_ID},
                           {info::kAppId, Main::APP_ID},
                           {info::kAdId, Main::AD_ID},
                           {info::kGameCode, Main::GAME_ID},
                           {info::kRewardType, reward_type},
                           {info::kRewardCode, reward_code},
                           {info::kRewardApp, pname}}}};
    // No time-out of the game's own: the report waits as long as the transport lets it.
    constexpr double kTransportLimitSeconds = 120;
    const std::string url =
        _services.addresses.portal + std::string(ADKESTO_PATH) + "?" + protocol::kCacheBuster + "=" + randomFraction();
    _services.http->postForm(url, {{protocol::kFormField, report.dump()}}, kTransportLimitSeconds,
                             engine::whileAlive(_life.watch(), [this](const engine::HttpResponse& response) {
                                 if (response.error == engine::HttpError::ConnectionFailed) host().showPopup("conn_err");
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
    _services.platform->openUrl(_services.addresses.portal + "?" + protocol::kLanguageQuery + "=" + Main::LANG);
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
    parts.push_back({protocol::info::kCustno, _custno, std::nullopt, {}});
    if (!_ukey.empty()) parts.push_back({protocol::info::kKey, _ukey, std::nullopt, {}});
    parts.push_back({protocol::upload::kPicture, std::move(jpeg), std::string(protocol::upload::kPictureName), "image/jpeg"});
    const std::string url = _services.addresses.data + std::string(UPLOAD_PATH) + "?nocashe=" + randomFraction();
    _services.http->upload(url, std::move(parts), DEFAULT_TIMEOUT / 1000.0,
                           engine::whileAlive(_life.watch(), [onDone = std::move(onDone)](const engine::HttpResponse& response) {
                               if (!onDone) return;
                               const auto answer = response.ok() ? parseServerAnswer(response.body) : std::nullopt;
                               onDone(answer && answer->errcode() == errcode::kDone);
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
           std::string(custno) + protocol::upload::kPictureSuffix;
}

// Every request type the game sends.
template void ConnectMgr::startConn(const action::Events&, action::Completion<action::Events>);
template void ConnectMgr::startConn(const action::Attend&, action::Completion<action::Attend>);
template void ConnectMgr::startConn(const action::UserState&, action::Completion<action::UserState>);
template void ConnectMgr::startConn(const action::Init&, action::Completion<action::Init>);
template void ConnectMgr::startConn(const action::Load&, action::Completion<action::Load>);
template void ConnectMgr::startConn(const action::Invite&, action::Completion<action::Invite>);
template void ConnectMgr::startConn(const action::RubyInfo&, action::Completion<action::RubyInfo>);
template void ConnectMgr::startConn(const action::Save&, action::Completion<action::Save>);
template void ConnectMgr::startConn(const action::ShopSave&, action::Completion<action::ShopSave>);
template void ConnectMgr::startConn(const action::FlowerSave&, action::Completion<action::FlowerSave>);
template void ConnectMgr::startConn(const action::SetNick&, action::Completion<action::SetNick>);
template void ConnectMgr::startConn(const action::AddSlot&, action::Completion<action::AddSlot>);
template void ConnectMgr::startConn(const action::RandPlant&, action::Completion<action::RandPlant>);
template void ConnectMgr::startConn(const action::StrongPlant&, action::Completion<action::StrongPlant>);
template void ConnectMgr::startConn(const action::Ranking&, action::Completion<action::Ranking>);
template void ConnectMgr::startConn(const action::Charge&, action::Completion<action::Charge>);

}  // namespace petalia
