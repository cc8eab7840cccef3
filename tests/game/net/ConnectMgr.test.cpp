/*
 * Drives ConnectMgr through a fake HTTP client and checks the envelopes it sends, what it does
 * with the answers and what the host is told to show. Most tests build a NetWorld, start it, begin
 * an action with startConn, read lastEnvelope and then answer, fail or let time pass. An accepted
 * answer may send the next request by itself, as in the version check, events and attendance, or
 * in user state, init and load. The envelope lives on between requests, so members set earlier can
 * turn up in later ones. Identity files have to be written before the world starts.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "game/net/IdentityFiles.h"
#include "tests/game/net/NetWorld.h"

namespace petalia::testing {
namespace {

// Ten digits, so its record on disk starts with a count of 0x00 0x0a.
const std::string kCustno = "4123456789";
// Both keys are 64 characters long and differ, so a replaced key can be told from a kept one.
const std::string kKey(64, 'a');
const std::string kOtherKey = std::string(63, 'b') + "c";

// The result of a "load" answer. The item and flower texts are in the form that getSaveData gives
// back, so they can be compared unchanged after loading. The failure tests reuse it as a tempting
// body: gold 3000 would show at once if a failed answer were applied.
Json loadResult() {
    return {{"level", 7}, {"exp", 420},  {"gold", 3000},   {"ruby", 10},
            {"best", 900}, {"volume1", 5}, {"volume2", 6}, {"volume3", 3},
            {"item", "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0"},
            {"flower", "A1,1,1,7,0,1@B2,2,3,5,0,11"}, {"nick", "rose"}};
}

// A client whose files already hold a customer number and a key.
void writeReturningPlayer(NetWorld& world) {
    // A failed ASSERT in a helper leaves only the helper, so the calling test would still go on.
    ASSERT_TRUE(writeCustomerNumber(world.platform.storage(), kCustno));
    ASSERT_TRUE(writePlayerKey(world.platform.storage(), kKey));
}

// Wired up by hand because NetWorld brings an event manager of its own. setGame creates the
// missing one, and the events answer has to reach that new instance.
TEST(ConnectMgr, MakesTheEventManagerWhenTheGameHasNone) {
    ItemMgr items;
    PlantMgr plants;
    engine::Sprite floorLayer;
    ShopDay day{floorLayer};
    RecordingHost host;
    engine::FakeHttpClient http;
    engine::Juggler juggler;
    ConnectMgr connect;
    ConnectServices services;
    services.http = &http;
    services.juggler = &juggler;
    connect.setServices(services);
    connect.setHost(&host);
    // An instance left over from another test would make the check after setGame meaningless.
    ASSERT_FALSE(EvtMgr::hasInstance());
    connect.setGame(&day);
    ASSERT_TRUE(EvtMgr::hasInstance());
    connect.startConn(action::Events{});
    http.respond(http.lastRequest().id, 200, serverAnswer("TRUE", Json::array({{{"type", "inviteEvt"}}}), {{"svrtime", 5}}).dump());
    http.poll();
    EXPECT_TRUE(EvtMgr::getInstance().hasEvt("inviteEvt"));
    EXPECT_EQ(host.calls.back(), "titleReady");
}

TEST(ConnectMgr, TheEnvelopeKeepsEveryEarlierMemberAcrossTheStartChain) {
    NetWorld world;
    world.start();
    world.connect.chkVersion();
    EXPECT_EQ(world.lastRequest().method, engine::HttpMethod::Post);
    EXPECT_EQ(world.lastRequest().url, "http://portal.test/minigame/game_action6.php?ran=0.5");
    EXPECT_EQ(world.lastEnvelope(), (Json{{"info", {{"flag", "verchk"}, {"gid", "M0012"}}},
                                          {"value", {{"adid", "ad-1"}, {"iswifi", ""}}}}));
    EXPECT_TRUE(world.host.called("showLoading"));

    world.answer(serverAnswer("TRUE", {{"version", 1}, {"board_url", "http://board.test"}, {"board_open", "true"}}));
    EXPECT_EQ(world.lastRequest().url, "http://data.test/android/flower/item_action_v1.1.php?ran=0.5");
    // The second request overwrites the flag and adds "ucode" and "lang", while "gid", "adid" and
    // "iswifi" are still there from the version check.
    const Json evt = world.lastEnvelope();
    EXPECT_EQ(evt["info"], (Json{{"flag", "evt"}, {"gid", "M0012"}, {"ucode", ""}}));
    EXPECT_EQ(evt["value"], (Json{{"adid", "ad-1"}, {"iswifi", ""}, {"lang", "en"}}));
    EXPECT_EQ(world.connect.boardOpen(), "true");

    // A new player: no attendance; the title becomes touchable.
    world.answer(serverAnswer("TRUE", Json::array({{{"type", "attend2"}, {"desc", "x"}}}), {{"svrtime", 1714521600}}));
    // Still two requests: the list holds "attend2", but without a customer number no attendance is
    // asked for. A returning player gets a third request at this point.
    EXPECT_EQ(world.requestCount(), 2u);
    EXPECT_TRUE(world.host.called("titleReady"));
    EXPECT_EQ(world.events.getSvrTime(), 1714521600);
    EXPECT_TRUE(world.events.hasEvt("attend2"));
    // Each showing of the loading indicator has been matched by a hiding, across both requests.
    EXPECT_EQ(world.host.loadingDepth, 0);
}

// One startConn sets off three requests: the answer to "ustate" sends "init", and the answer to
// "init" sends "load". The test answers each in turn and never starts the later ones itself.
TEST(ConnectMgr, ANewPlayerGetsANumberAndAKeyThenInitAndLoadFillThePurse) {
    NetWorld world;
    world.start();
    EXPECT_EQ(world.connect.getCustno(), "");

    world.connect.startConn(action::UserState{"rose"});
    Json sent = world.lastEnvelope();
    EXPECT_EQ(sent["info"]["flag"], "ustate");
    // Without a customer number "ucode" is sent empty, whereas a missing key is left out of the
    // envelope altogether.
    EXPECT_EQ(sent["info"]["ucode"], "");
    EXPECT_FALSE(sent["info"].contains("ukey"));
    EXPECT_EQ(sent["value"]["id"], "device-1");
    EXPECT_EQ(sent["value"]["nick"], "rose");
    EXPECT_EQ(world.connect.getNick(), "rose");

    // State 0 marks a new player and leads to "init"; state 1, tested further down, goes straight
    // to "load". The number and key from this answer are already in the envelope of the next
    // request.
    world.answer(serverAnswer("TRUE", {{"user_state", 0}}, {{"ucode", kCustno}, {"ukey", kKey}}));
    EXPECT_EQ(world.connect.getCustno(), kCustno);
    EXPECT_TRUE(world.connect.hasPlayerKey());
    sent = world.lastEnvelope();
    EXPECT_EQ(sent["info"]["flag"], "init");
    EXPECT_EQ(sent["info"]["ucode"], kCustno);
    EXPECT_EQ(sent["info"]["ukey"], kKey);
    EXPECT_EQ(sent["value"]["id"], "device-1");
    EXPECT_TRUE(world.items.getAllItem().empty()) << "init drops the item levels before sending";

    // Both files hold their record: a 16-bit big-endian count, then the bytes.
    const auto identity = world.platform.storage().readBytes(kIdentityFileName, 100);
    ASSERT_TRUE(identity);
    // Twelve bytes in all: the count 10 in two bytes, then the ten digits. The explicit length 2
    // keeps the leading zero byte in the string.
    EXPECT_EQ(*identity, std::string("\0\x0a", 2) + kCustno);
    EXPECT_EQ(world.platform.storage().readRecord(kPlayerKeyFileName).text, kKey);

    world.answer(serverAnswer("TRUE"));
    EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "load");
    world.answer(serverAnswer("TRUE", loadResult()));
    EXPECT_EQ(world.day.getLevel(), 7);
    EXPECT_EQ(world.day.getExp(), 420);
    EXPECT_EQ(world.day.getGold(), 3000);
    EXPECT_EQ(world.day.getRuby(), 10);
    EXPECT_EQ(world.day.getBest(), 900);
    EXPECT_EQ(world.day.getVolume1(), 5);
    EXPECT_EQ(world.day.getVolume2(), 6);
    EXPECT_EQ(world.day.getVolume3(), 3);
    // The texts go in through the answer and come out through getSaveData, so parsing and writing
    // must agree with each other.
    EXPECT_EQ(world.items.getSaveData(), loadResult()["item"]);
    EXPECT_EQ(world.plants.getSaveData(), loadResult()["flower"]);
    EXPECT_EQ(world.connect.getNick(), "rose");
    EXPECT_TRUE(world.connect.getConnFlag());
    // The shop opens as the last host call, after the purse and the plants have been filled.
    EXPECT_EQ(world.host.calls.back(), "openShop");
    EXPECT_EQ(world.host.loadingDepth, 0);
}

TEST(ConnectMgr, AReturningPlayerSendsItsNumberAndKeyAndAsksForAttendance) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    EXPECT_EQ(world.connect.getCustno(), kCustno);
    world.connect.startConn(action::Events{});
    world.answer(serverAnswer("TRUE", Json::array({{{"type", "attend2"}}}), {{"svrtime", 100}}));
    const Json sent = world.lastEnvelope();
    EXPECT_EQ(sent["info"]["flag"], "attend");
    EXPECT_EQ(sent["info"]["ucode"], kCustno);
    EXPECT_EQ(sent["info"]["ukey"], kKey);
    // Sent because the event list just received holds "attend2"; the test below starts attendance
    // without such a list and finds no "evtruby".
    EXPECT_EQ(sent["value"]["evtruby"], 2);
    // The title has to wait until the attendance request is answered.
    EXPECT_FALSE(world.host.called("titleReady"));
}

// The comparison is exact, so "true" in small letters grants nothing. With these four codes the
// title opens either way: an attendance that is not granted does not hold the player up.
TEST(ConnectMgr, OnlyAnAttendanceAnswerOfExactlyTrueGrantsTheMessage) {
    for (const auto& [errcode, granted] : std::vector<std::pair<std::string, bool>>{
             {"TRUE", true}, {"true", false}, {"ALREADY", false}, {"", false}}) {
        NetWorld world;
        writeReturningPlayer(world);
        world.start();
        world.connect.startConn(action::Attend{});
        EXPECT_FALSE(world.lastEnvelope()["value"].contains("evtruby")) << "no attend2 event is listed";
        world.answer(serverAnswer(errcode, {{"ruby", 11}}));
        EXPECT_EQ(world.connect.getAttend(), granted) << errcode;
        EXPECT_TRUE(world.host.called("titleReady")) << errcode;
    }
}

TEST(ConnectMgr, UserStateAnswers) {
    {  // 1: a known device; the file is written before "load" goes out.
        NetWorld world;
        world.start();
        world.connect.startConn(action::UserState{});
        // Here the number travels as a JSON number and not as text, and no key comes with it. As
        // none was on file either, the client still has no key afterwards.
        world.answer(serverAnswer("TRUE", {{"user_state", 1}}, {{"ucode", std::stoll(kCustno)}}));
        EXPECT_EQ(world.connect.getCustno(), kCustno) << "a number sent as a number is read as its text";
        EXPECT_EQ(world.platform.storage().readRecord(kIdentityFileName).text, kCustno);
        EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "load");
        EXPECT_FALSE(world.connect.hasPlayerKey());
    }
    {  // 2: refused; no number, no file.
        NetWorld world;
        world.start();
        world.connect.startConn(action::UserState{});
        // State 2 stops the chain: the message is shown, nothing is stored and no second request
        // follows.
        world.answer(serverAnswer("BAD_REQUEST", {{"user_state", 2}}, {{"ucode", ""}}));
        EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_err"});
        EXPECT_EQ(world.connect.getCustno(), "");
        EXPECT_FALSE(world.platform.storage().exists(kIdentityFileName));
        EXPECT_EQ(world.requestCount(), 1u);
    }
    {  // Another value: nothing happens.
        NetWorld world;
        world.start();
        world.connect.startConn(action::UserState{});
        world.answer(serverAnswer("TRUE", {{"user_state", 5}}, {{"ucode", kCustno}}));
        EXPECT_TRUE(world.host.popups.empty());
        EXPECT_EQ(world.connect.getCustno(), "");
        EXPECT_EQ(world.requestCount(), 1u);
    }
    {  // A kept key is replaced only by a well-formed new one.
        NetWorld world;
        writeReturningPlayer(world);
        world.start();
        world.connect.startConn(action::UserState{});
        EXPECT_EQ(world.lastEnvelope()["info"]["ukey"], kKey);
        // The rest of the answer is good and is still accepted; only the malformed key is passed
        // over, so the old one stays on disk.
        world.answer(serverAnswer("TRUE", {{"user_state", 1}}, {{"ucode", kCustno}, {"ukey", "NOT-A-KEY"}}));
        EXPECT_EQ(world.platform.storage().readRecord(kPlayerKeyFileName).text, kKey);
        world.connect.startConn(action::UserState{});
        world.answer(serverAnswer("TRUE", {{"user_state", 1}}, {{"ucode", kCustno}, {"ukey", kOtherKey}}));
        EXPECT_EQ(world.platform.storage().readRecord(kPlayerKeyFileName).text, kOtherKey);
        // The "load" sent by that same answer already carries the new key, so the copy in use
        // changes together with the file.
        EXPECT_EQ(world.lastEnvelope()["info"]["ukey"], kOtherKey);
    }
}

// The replacement is "none" followed by the first sixteen decimals of a random draw:
// 0.123456789012345678 gives none1234567890123456. An empty id and the three texts "0", "null" and
// "undefined" count as missing, while "abc" is sent as it is.
TEST(ConnectMgr, AMissingDeviceIdIsReplacedForTheRun) {
    for (const std::string id : {"", "0", "null", "undefined"}) {
        NetWorld world;
        world.random.push(0.123456789012345678);
        world.start();
        Main::DEVICE_ID = id;
        world.connect.startConn(action::UserState{});
        const std::string sent = world.lastEnvelope()["value"]["id"];
        EXPECT_EQ(sent, "none1234567890123456") << "'" << id << "'";
        // The replacement is written back to the shared static, so later requests of the run can
        // send the same id.
        EXPECT_EQ(Main::DEVICE_ID, sent);
    }
    NetWorld world;
    world.start();
    Main::DEVICE_ID = "abc";
    world.connect.startConn(action::UserState{});
    EXPECT_EQ(world.lastEnvelope()["value"]["id"], "abc");
}

TEST(ConnectMgr, SaveAndShopSaveGoOutAlikeAndDifferOnlyInTheirAnswer) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    world.day.setLevel(3);
    world.day.setExp(77);
    world.day.setGold(1234);
    // Both managers are given their data before the save, because the envelope is compared with
    // the text they produce themselves.
    world.items.setData("");
    world.plants.setData(std::nullopt);

    world.connect.startConn(action::Save{250});
    const Json save = world.lastEnvelope();
    // "seq" counts saves and starts at 1, "daygold" is the number given to the action, and the
    // rest is read from the game at the moment of sending.
    EXPECT_EQ(save["value"], (Json{{"seq", 1}, {"level", 3}, {"exp", 77}, {"gold", 1234}, {"daygold", 250},
                                   {"item", world.items.getSaveData()}, {"flower", world.plants.getSaveData()}}));
    world.answer(serverAnswer("TRUE", {{"gold", 1234}}));
    EXPECT_FALSE(world.host.called("shopSaved"));

    world.connect.startConn(action::ShopSave{250});
    // The whole envelope is compared with a copy in which only "seq" moved from 1 to 2, so a
    // difference in some other member fails the test, the flag included.
    Json next = save;
    next["value"]["seq"] = 2;
    EXPECT_EQ(world.lastEnvelope(), next) << "\"ssave\" goes out as \"save\", the next in the order";
    // Since both kinds go out as "save", the client has to remember which one it started: only the
    // shop save ends in "shopSaved".
    world.answer(serverAnswer("TRUE", {{"gold", 1234}}));
    EXPECT_EQ(world.host.calls.back(), "shopSaved");
}

TEST(ConnectMgr, AResaveSendsTheFailedSaveUnchanged) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    world.day.setGold(500);
    world.connect.startConn(action::Save{40});
    const Json failed = world.lastEnvelope();
    world.failTransport();
    EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_resave"});

    world.day.setGold(999);  // the purse moved on meanwhile; the resave still sends the old one
    int taken = 0;
    const auto countTaken = [&taken](const action::Outcome&) { ++taken; };
    // The second member asks for a resave. Its 0 is not used: the envelope equals the failed one,
    // with daygold 40, gold 500 and the old "seq". A new number would make the server see a second
    // save instead of the same one again.
    world.connect.startConn(action::Save{0, true}, countTaken);
    EXPECT_EQ(world.lastEnvelope(), failed);
    EXPECT_EQ(world.connect.connType(), "save");
    // The handler of a save runs once the server took it, not for a refusal that keeps it.
    world.answer(serverAnswer("TOO_MANY"));
    EXPECT_EQ(taken, 0);
    world.connect.startConn(action::Save{0, true}, countTaken);
    world.answer(serverAnswer("TRUE"));
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(world.connect.getConnFlag());
}

// Members pile up in the envelope from request to request. A completed exchange is the point at
// which both halves are emptied, so its members cannot leak into what follows.
TEST(ConnectMgr, AGoldExchangeEmptiesTheEnvelopeOnceCarriedOut) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    world.connect.startConn(action::Save{10});
    world.answer(serverAnswer("TRUE"));
    world.connect.connCharge("gold", 3);
    EXPECT_EQ(world.lastEnvelope()["value"]["cflag"], "RTG");
    // The value joins a letter for the currency and the number passed in, so "gold" and 3 become
    // "G3".
    EXPECT_EQ(world.lastEnvelope()["value"]["value"], "G3");
    EXPECT_EQ(world.lastEnvelope()["value"]["daygold"], 10) << "kept from the save until the exchange is done";
    world.answer(serverAnswer("TRUE", {{"ruby", 4}, {"gold", 58000}}));
    EXPECT_EQ(world.day.getRuby(), 4);
    EXPECT_EQ(world.day.getGold(), 58000);
    EXPECT_TRUE(world.host.called("sound:28"));
    EXPECT_EQ(world.host.popups.back(), "end_charge");
    EXPECT_EQ(world.connect.envelope(), (Json{{"info", Json::object()}, {"value", Json::object()}}));

    world.connect.startConn(action::RubyInfo{});
    // The envelope is built up from nothing again: flag, number and key come back, while "daygold"
    // and the exchange members are gone.
    EXPECT_EQ(world.lastEnvelope(),
              (Json{{"info", {{"flag", "rubyinfo"}, {"ucode", kCustno}, {"ukey", kKey}}}, {"value", Json::object()}}));
}

// The refusal still brings the real purse, and its 2 rubies are applied. The envelope is not
// emptied here, so "G6" can still be found in it, unlike after a completed exchange.
TEST(ConnectMgr, ARefusedGoldExchangeShowsTheTruthAndKeepsTheEnvelope) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    world.connect.connCharge("gold", 6);
    world.answer(serverAnswer("SHORT_RUBY", {{"ruby", 2}, {"gold", 100}}));
    EXPECT_EQ(world.day.getRuby(), 2);
    EXPECT_EQ(world.host.popups, std::vector<std::string>{"link_rubycharge"});
    EXPECT_EQ(world.connect.envelope()["value"]["value"], "G6");
}

// Every way a request can fail, for every action, shows the action's message and applies nothing.
TEST(ConnectMgr, EveryFailureShowsTheActionsMessageAndAppliesNothing) {
    // A plain save offers to be sent again, the slot and the two plant actions have a message of
    // their own, and the others share "conn_err". A new action needs a row here to be covered at
    // all.
    const std::unordered_map<std::string, std::string> message{
        {"save", "conn_resave"},   {"addSlot", "conn_err2"}, {"strongPlant", "conn_err2"}, {"randPlant", "conn_err2"},
        {"ssave", "conn_err"},     {"load", "conn_err"},     {"ustate", "conn_err"},       {"init", "conn_err"},
        {"evt", "conn_err"},       {"attend", "conn_err"},   {"invite", "conn_err"},       {"rubyinfo", "conn_err"},
        {"flowerSave", "conn_err"}, {"setNick", "conn_err"}, {"week", "conn_err"},         {"total", "conn_err"},
    };
    enum class Failure { Refused, Status500, NotJson, NotAnObject, WrongShape, BadKey, TooMany, TimedOut };
    for (const Failure failure : {Failure::Refused, Failure::Status500, Failure::NotJson, Failure::NotAnObject,
                                  Failure::WrongShape, Failure::BadKey, Failure::TooMany, Failure::TimedOut}) {
        // Eight failures times sixteen actions, less the eight pairs skipped below, makes 120
        // runs. Each gets a world of its own, so one failure cannot colour the next and the order
        // of the map does not matter.
        for (const auto& [type, expected] : message) {
            // Actions whose answer carries nothing to check cannot have a wrong shape.
            if (failure == Failure::WrongShape &&
                (type == "save" || type == "ssave" || type == "flowerSave" || type == "setNick" || type == "init" ||
                 type == "attend" || type == "week" || type == "total")) {
                continue;
            }
            NetWorld world;
            writeReturningPlayer(world);
            world.start();
            // A value that no answer below contains, so gold applied by mistake would be noticed.
            world.day.setGold(77);
            const std::string before = world.plants.getSaveData();
            startByName(world.connect, type);
            // Counted after the action has started, so that the check below proves the chain did
            // not go on to a next request.
            const std::size_t sent = world.requestCount();
            switch (failure) {
                case Failure::Refused: world.failTransport(); break;
                // The body is a complete, accepted answer; the status alone has to be enough to
                // turn it down.
                case Failure::Status500: world.answer(serverAnswer("TRUE", loadResult()), 500); break;
                case Failure::NotJson: world.answerText("<html>busy</html>"); break;
                case Failure::NotAnObject: world.answerText("[1,2]"); break;
                case Failure::WrongShape:
                    // Each member has a wrong type: gold is text, ruby a boolean, the user state
                    // text and the level a fraction. For "evt" the result is an object where a
                    // list of events belongs.
                    world.answer(serverAnswer("TRUE", {{"gold", "lots"}, {"ruby", true}, {"user_state", "0"}, {"level", 1.5}}));
                    break;
                case Failure::BadKey: world.answer(serverAnswer("BAD_KEY", loadResult())); break;
                case Failure::TooMany: world.answer(serverAnswer("TOO_MANY", loadResult())); break;
                // Nothing is answered here; ten seconds pass and the time-out itself is the
                // failure.
                case Failure::TimedOut: world.advance(10.0); break;
            }
            const auto label = ::testing::Message() << type << " failure " << static_cast<int>(failure);
            // A save the server will never take is not offered again.
            const std::string shown = type == "save" && failure == Failure::BadKey ? "conn_err" : expected;
            EXPECT_EQ(world.host.popups, std::vector<std::string>{shown}) << label;
            EXPECT_EQ(world.requestCount(), sent) << label << ": nothing further was sent";
            EXPECT_EQ(world.day.getGold(), 77) << label;
            EXPECT_EQ(world.plants.getSaveData(), before) << label;
            EXPECT_FALSE(world.host.called("openShop")) << label;
            EXPECT_FALSE(world.host.called("titleReady")) << label;
            EXPECT_FALSE(world.connect.getConnFlag()) << label;
            // A failed request must be fully let go, or the client would go on counting as busy
            // after the message.
            EXPECT_FALSE(world.connect.inFlight()) << label;
            EXPECT_EQ(world.host.loadingDepth, 0) << label;
        }
    }
}

// An HTTP client that, like a real one whose answer was already on its way, still delivers
// an answer after the request was cancelled.
class LateAnswerClient final : public engine::HttpClient {
public:
    // The id is the number of callbacks after adding this one, so the first request gets 1. An id
    // is therefore always the index plus one, which deliver relies on.
    engine::HttpRequestId send(engine::HttpRequest request, engine::HttpCallback onDone) override {
        sent.push_back(std::move(request));
        callbacks.push_back(std::move(onDone));
        return callbacks.size();
    }
    // Only notes the id and keeps the callback, since a cancelled request must still be answerable
    // through deliver.
    void cancel(engine::HttpRequestId id) override { cancelled.push_back(id); }
    void poll() override {}
    [[nodiscard]] std::size_t pending() const override { return 0; }
    // The callback stays in the list, so the same answer can be delivered twice. An index that was
    // never sent makes at() throw.
    void deliver(std::size_t index, const std::string& body) {
        engine::HttpResponse response;
        response.id = index + 1;
        response.status = 200;
        response.body = body;
        callbacks.at(index)(response);
    }

    std::vector<engine::HttpRequest> sent;
    // Grows in step with the list of requests, so one index finds both the request and its
    // callback.
    std::vector<engine::HttpCallback> callbacks;
    std::vector<engine::HttpRequestId> cancelled;
};

TEST(ConnectMgr, TheTimeOutFiresAfterTenSecondsAndALateAnswerIsIgnored) {
    // Declared before the world that holds a pointer to it, so it is destroyed later.
    LateAnswerClient http;
    NetWorld world(&http);
    writeReturningPlayer(world);
    world.start();
    world.connect.startConn(action::Load{});
    // Just short of the limit, nothing may have happened yet; the next step of 0.1 completes the
    // ten seconds.
    world.advance(9.9);
    EXPECT_TRUE(world.host.popups.empty());
    EXPECT_TRUE(world.connect.inFlight());
    world.advance(0.1);
    EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_err"});
    // The time-out also cancels the request at the client, besides showing the message.
    EXPECT_EQ(http.cancelled, std::vector<engine::HttpRequestId>{1});

    http.deliver(0, serverAnswer("TRUE", loadResult()).dump());
    // The late answer is a complete load, yet it adds no message, no gold and no opened shop:
    // after the time-out the request no longer counts.
    EXPECT_EQ(world.host.popups.size(), 1u);
    EXPECT_NE(world.day.getGold(), 3000);
    EXPECT_FALSE(world.host.called("openShop"));

    // The next request has its own full ten seconds, and its answer applies once.
    world.connect.startConn(action::Load{});
    world.advance(9.0);
    http.deliver(1, serverAnswer("TRUE", loadResult()).dump());
    // The second delivery runs the same callback again; the shop still opens once, because the
    // first delivery ended the request.
    http.deliver(1, serverAnswer("TRUE", loadResult()).dump());
    EXPECT_EQ(std::count(world.host.calls.begin(), world.host.calls.end(), "openShop"), 1);
    // Now 14 seconds after the second request started, well past its limit, and the only message
    // is still the one from the first.
    world.advance(5.0);
    EXPECT_EQ(world.host.popups.size(), 1u) << "a timer of an answered request never fires";
}

TEST(ConnectMgr, ANewRequestAbandonsTheOneInFlight) {
    LateAnswerClient http;
    NetWorld world(&http);
    writeReturningPlayer(world);
    world.start();
    world.connect.startConn(action::Load{});
    // Starting a request while another is open cancels the older one, with id 1. Its answer is
    // then ignored even though it arrives first, and only the ruby answer is applied.
    world.connect.startConn(action::RubyInfo{});
    EXPECT_EQ(http.cancelled, std::vector<engine::HttpRequestId>{1});
    http.deliver(0, serverAnswer("TRUE", loadResult()).dump());
    EXPECT_FALSE(world.host.called("openShop"));
    http.deliver(1, serverAnswer("TRUE", {{"ruby", 42}}).dump());
    EXPECT_EQ(world.day.getRuby(), 42);
}

// The manager lives in an inner block, while the client, the juggler and the host outlive it. That
// way the test can still deliver an answer and advance the clock after the manager is gone.
TEST(ConnectMgr, QuittingAbandonsTheRequestInFlight) {
    LateAnswerClient http;
    ItemMgr items;
    PlantMgr plants;
    engine::Sprite floorLayer;
    ShopDay day{floorLayer};
    RecordingHost host;
    engine::Juggler juggler;
    {
        ConnectMgr connect;
        ConnectServices services;
        services.http = &http;
        services.juggler = &juggler;
        connect.setServices(services);
        connect.setGame(&day);
        connect.setHost(&host);
        connect.startConn(action::Save{10});
    }
    EXPECT_EQ(http.cancelled, std::vector<engine::HttpRequestId>{1});
    http.deliver(0, serverAnswer("TRUE").dump());  // an answer on its way still finds nobody
    // Passes the ten-second limit after the manager has been destroyed. A time-out left behind in
    // the juggler would add a message to the host's calls, which must hold nothing but
    // "showLoading".
    juggler.advanceTime(11.0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showLoading"}));
}

// Of these versions 2 and "1.5" block the game, so numbers written as text are read too, while 1
// and 0.5 do not. Something that cannot be read as a number, or is not there, lets the player in:
// the check then goes on to "evt".
TEST(ConnectMgr, TheVersionCheck) {
    struct Case {
        Json version;
        bool blocked;
    };
    for (const Case& c : {Case{2, true}, Case{"1.5", true}, Case{1, false}, Case{"1", false}, Case{0.5, false},
                          Case{"new", false}, Case{nullptr, false}, Case{Json::array({3}), false}}) {
        NetWorld world;
        world.start();
        world.connect.chkVersion();
        Json result = {{"adsoo", "false"}};
        // The null case leaves the member out of the answer instead of sending a null.
        if (!c.version.is_null()) result["version"] = c.version;
        world.answer(serverAnswer("TRUE", result));
        const auto label = ::testing::Message() << c.version.dump();
        if (c.blocked) {
            EXPECT_EQ(world.host.popups, std::vector<std::string>{"ver_err"}) << label;
            EXPECT_EQ(world.requestCount(), 1u) << label;
            EXPECT_EQ(world.host.loadingDepth, 0) << label;
        } else {
            EXPECT_TRUE(world.host.popups.empty()) << label;
            EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "evt") << label;
        }
    }
    NetWorld world;
    world.start();
    world.connect.chkVersion();
    // A missing version is accepted, but a result that is no object at all counts as a failed
    // request: the message appears and no "evt" follows.
    world.answer(serverAnswer("TRUE", "not an object"));
    EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_err"});
    EXPECT_EQ(world.requestCount(), 1u);
}

// The client sends the kind, the cost and its present plants, and the server's answer decides
// everything else. The adoption handler records each result, so the test can compare what the game
// applied with what the caller was told.
TEST(ConnectMgr, TheServerDrawsTheAdoptionAndTheGameAppliesIt) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    world.plants.setData(std::string("A1,1,1,7,0,1"));
    world.connect.startConn(action::RandPlant{"G", 7500}, world.answers.adoption());
    EXPECT_EQ(world.host.loadingDepth, 0) << "adoption runs without the loading indicator";
    const Json sent = world.lastEnvelope();
    EXPECT_EQ(sent["info"]["flag"], "randPlant");
    EXPECT_EQ(sent["value"]["flag"], "G");
    EXPECT_EQ(sent["value"]["cost"], 7500);
    EXPECT_EQ(sent["value"]["flower"], "A1,1,1,7,0,1");

    world.answer(serverAnswer("TRUE", {{"ruby", 9}, {"gold", 500}, {"code", "B3"}, {"grade", 2},
                                       {"flower", "A1,1,1,7,0,1@B3,2,1,7,0,0"}}));
    // The plant list is replaced by the one in the answer; the drawn plant is not added on the
    // client's side.
    EXPECT_EQ(world.plants.getSaveData(), "A1,1,1,7,0,1@B3,2,1,7,0,0");
    EXPECT_EQ(world.day.getGold(), 500);
    EXPECT_EQ(world.day.getRuby(), 9);
    ASSERT_EQ(world.answers.adoptions.size(), 1u);
    const action::RandPlant::Result& adopted = world.answers.adoptions[0];
    EXPECT_EQ(adopted.errcode, "TRUE");
    EXPECT_EQ(adopted.ruby, 9);
    EXPECT_EQ(adopted.gold, 500);
    EXPECT_EQ(adopted.flower, "A1,1,1,7,0,1@B3,2,1,7,0,0");
    ASSERT_TRUE(adopted.drawn);
    EXPECT_EQ(adopted.drawn->code, "B3");
    EXPECT_EQ(adopted.drawn->grade, 2);

    // A refusal carries the truth, and no drawn plant.
    world.connect.startConn(action::RandPlant{"R", 25}, world.answers.adoption());
    // Such a refusal is no failure: no message is shown, the handler is called, and the list falls
    // back to the single plant the server reports. Only "drawn" stays empty.
    world.answer(serverAnswer("NO_SLOT", {{"ruby", 9}, {"gold", 500}, {"flower", "A1,1,1,7,0,1"}}));
    EXPECT_EQ(world.plants.getSaveData(), "A1,1,1,7,0,1");
    ASSERT_EQ(world.answers.adoptions.size(), 2u);
    EXPECT_EQ(world.answers.adoptions[1].errcode, "NO_SLOT");
    EXPECT_EQ(world.answers.adoptions[1].flower, "A1,1,1,7,0,1");
    EXPECT_FALSE(world.answers.adoptions[1].drawn);
    EXPECT_TRUE(world.host.popups.empty());

    // A carried-out answer without the drawn plant is the wrong shape.
    world.connect.startConn(action::RandPlant{"G", 5000}, world.answers.adoption());
    // "code" and "grade" are missing although the answer says TRUE. The whole answer is turned
    // down, so ruby stays 9 instead of becoming 1.
    world.answer(serverAnswer("TRUE", {{"ruby", 1}, {"gold", 1}, {"flower", "A1,1,1,7,0,1"}}));
    EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_err2"});
    EXPECT_EQ(world.day.getRuby(), 9);
}

TEST(ConnectMgr, TheServerDrawsTheStrengtheningAndTheGameAppliesIt) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    world.day.setGold(8000);
    world.plants.setData(std::string("A1,1,1,7,0,1@C2,3,2,6,0,10"));
    // Index 1 picks the second plant of the list, hence the code "C2". The flag true sends a ruby
    // value of 5; with false, further down, it is 0.
    world.connect.startConn(action::StrongPlant{1, true}, world.answers.strengthening());
    EXPECT_EQ(world.host.loadingDepth, 0);
    EXPECT_EQ(world.lastEnvelope()["value"], (Json{{"gold", 8000}, {"flower", "A1,1,1,7,0,1@C2,3,2,6,0,10"},
                                                   {"index", 1}, {"code", "C2"}, {"ruby", 5}}));
    world.answer(serverAnswer("TRUE", {{"success", 1}, {"ruby", 0}, {"gold", 7000}, {"index", 1},
                                       {"flower", "A1,1,1,7,0,1@C2,3,3,5,0,10"}}));
    EXPECT_EQ(world.plants.getSaveData(), "A1,1,1,7,0,1@C2,3,3,5,0,10");
    EXPECT_EQ(world.day.getGold(), 7000);
    ASSERT_EQ(world.answers.strengthenings.size(), 1u);
    ASSERT_TRUE(world.answers.strengthenings[0].outcome);
    EXPECT_TRUE(world.answers.strengthenings[0].outcome->success);
    // The result repeats the index, so the caller can tell which plant the outcome belongs to.
    EXPECT_EQ(world.answers.strengthenings[0].outcome->index, 1);

    world.connect.startConn(action::StrongPlant{0, false}, world.answers.strengthening());
    EXPECT_EQ(world.lastEnvelope()["value"]["ruby"], 0);
    EXPECT_EQ(world.lastEnvelope()["value"]["code"], "A1");
    // One value outside its range is enough to reject the entire answer: gold stays at 7000
    // although 6000 was sent.
    world.answer(serverAnswer("TRUE", {{"success", 3}, {"ruby", 0}, {"gold", 6000}, {"index", 0},
                                       {"flower", "A1,1,1,6,0,1@C2,3,3,5,0,10"}}));
    EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_err2"}) << "success is 1 or 0";
    EXPECT_EQ(world.day.getGold(), 7000);
}

TEST(ConnectMgr, SlotsInvitationAndRankings) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    // The two numbers are sent as kind and cost. The answer brings all three volumes and the ruby
    // count, and the handler runs after it has been accepted.
    world.connect.startConn(action::AddSlot{2, 20}, world.answers.slot());
    EXPECT_EQ(world.lastEnvelope()["value"]["kind"], 2);
    EXPECT_EQ(world.lastEnvelope()["value"]["cost"], 20);
    world.answer(serverAnswer("TRUE", {{"ruby", 3}, {"volume1", 5}, {"volume2", 7}, {"volume3", 3}}));
    EXPECT_EQ(world.day.getVolume2(), 7);
    EXPECT_EQ(world.day.getRuby(), 3);
    EXPECT_EQ(world.answers.calls, std::vector<std::string>{"addSlot"});

    world.connect.startConn(action::Invite{});
    world.answer(serverAnswer("TRUE", {{"ruby", 6}}));
    EXPECT_EQ(world.day.getRuby(), 6);

    Json ranked;
    for (int i = 0; i < 2; ++i) {
        // The second round starts while the first is still unanswered and so replaces it. The one
        // answer below goes to the handler of the second request, which receives the document as
        // it came, with its "result" around the list.
        world.connect.startConn(action::Ranking{action::Ranking::Board::Week},
                                [&](const action::Ranking::Result& answer) { ranked = {{"week", answer.answer}}; });
        EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "rank_week");
        EXPECT_EQ(world.lastEnvelope()["value"]["sidx"], 0);
        EXPECT_EQ(world.lastEnvelope()["value"]["lcnt"], 100);
    }
    world.answer(serverAnswer("TRUE", {{"myrank", Json::array()}, {"rank", Json::array()}}));
    EXPECT_EQ(ranked["week"]["result"]["rank"], Json::array());
}

TEST(ConnectMgr, ADamagedIdentityFileIsKeptAsideAndReadsAsMissing) {
    // Three kinds of damage: a count of 10 with only five bytes after it, a complete record whose
    // text is not a number, and a single byte that is too short even for the count.
    for (const std::string& damage : {std::string("\x00\x0a" "41234", 7), std::string("\x00\x03" "abc", 5),
                                      std::string("\x00", 1)}) {
        NetWorld world;
        ASSERT_TRUE(world.platform.storage().writeBytes(kIdentityFileName, damage));
        ASSERT_TRUE(world.platform.storage().writeBytes(kPlayerKeyFileName, "\x00\x40" "short"));
        world.start();
        EXPECT_EQ(world.connect.getCustno(), "");
        EXPECT_FALSE(world.connect.hasPlayerKey()) << "a damaged key file reads as missing";
        EXPECT_FALSE(world.platform.storage().exists(kIdentityFileName));
        // The damaged bytes are kept unchanged under the new name, and the usual name is free
        // again for the number that comes back later.
        EXPECT_EQ(world.platform.storage().readBytes(std::string(kIdentityFileName) + ".damaged", 100), damage);

        // The device brings its number back, and the damaged copy stays where it was put.
        world.connect.startConn(action::UserState{});
        world.answer(serverAnswer("TRUE", {{"user_state", 1}}, {{"ucode", kCustno}, {"ukey", kKey}}));
        EXPECT_EQ(world.platform.storage().readRecord(kIdentityFileName).text, kCustno);
        EXPECT_EQ(world.platform.storage().readBytes(std::string(kIdentityFileName) + ".damaged", 100), damage);
    }
    // A second damaged file does not take the first one's place.
    NetWorld world;
    ASSERT_TRUE(world.platform.storage().writeBytes(std::string(kIdentityFileName) + ".damaged", "first"));
    ASSERT_TRUE(world.platform.storage().writeBytes(kIdentityFileName, "x"));
    world.start();
    EXPECT_EQ(world.platform.storage().readBytes(std::string(kIdentityFileName) + ".damaged", 100), "first");
    // The name ".damaged" was taken, so the next copy gets a 2 at its end and the first keeps its
    // contents.
    EXPECT_EQ(world.platform.storage().readBytes(std::string(kIdentityFileName) + ".damaged2", 100), "x");
}

TEST(ConnectMgr, LinksAndThePictureUpload) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    world.connect.chkVersion();
    // The member is a boolean here and was the text "true" in the start chain; boardOpen gives the
    // text in both cases.
    world.answer(serverAnswer("TRUE", {{"board_url", "https://board.test/list"}, {"board_open", true}}));
    EXPECT_EQ(world.connect.boardOpen(), "true");
    world.connect.linkBoard();
    // The board is opened with a POST, so the customer number travels as a form field and not in
    // the address.
    ASSERT_EQ(world.platform.posts.size(), 1u);
    EXPECT_EQ(world.platform.posts[0].url, "https://board.test/list");
    ASSERT_EQ(world.platform.posts[0].fields.size(), 2u);
    EXPECT_EQ(world.platform.posts[0].fields[0].name, "sgcode");
    EXPECT_EQ(world.platform.posts[0].fields[0].value, "M0012");
    EXPECT_EQ(world.platform.posts[0].fields[1].name, "app_custno");
    EXPECT_EQ(world.platform.posts[0].fields[1].value, kCustno);

    world.connect.linkMoreGames();
    world.connect.linkMarket();
    EXPECT_EQ(world.platform.openedUrls,
              (std::vector<std::string>{"http://portal.test?LANG=en", "https://store.test/petalia"}));
    // The quit waits on the clock: at 0.9 seconds it has not happened, at 1.1 it has.
    world.advance(0.9);
    EXPECT_FALSE(world.platform.quitRequested);
    world.advance(0.2);
    EXPECT_TRUE(world.platform.quitRequested) << "the store link quits a second later";

    // The folder is the seventh to ninth character of the number, read as a number: 4123456789
    // gives 678, 4123450089 gives 008 and so 8. A number too short to reach that far, such as
    // 41234, goes to folder 0.
    EXPECT_EQ(world.connect.pictureUrl("4123456789"), "http://data.test/fileupload/android/flower/678/4123456789.profile_img");
    EXPECT_EQ(world.connect.pictureUrl("4123450089"), "http://data.test/fileupload/android/flower/8/4123450089.profile_img");
    EXPECT_EQ(world.connect.pictureUrl("41234"), "http://data.test/fileupload/android/flower/0/41234.profile_img");

    // Starts empty, so a handler that never ran can be told from one that reported false.
    std::optional<bool> stored;
    world.connect.uploadPicture("JPEGBYTES", [&](bool ok) { stored = ok; });
    const engine::HttpRequest& upload = world.lastRequest();
    // Checks only that the address begins this way, because the value after "nocashe=" is left
    // open.
    EXPECT_EQ(upload.url.rfind("http://data.test/android/flower/img_upload.php?nocashe=", 0), 0u);
    // The parts are checked in order: the number and the key first, then the picture with a file
    // name.
    ASSERT_EQ(upload.multipart.size(), 3u);
    EXPECT_EQ(upload.multipart[0].name, "ucode");
    EXPECT_EQ(upload.multipart[0].content, kCustno);
    EXPECT_EQ(upload.multipart[1].name, "ukey");
    EXPECT_EQ(upload.multipart[1].content, kKey);
    EXPECT_EQ(upload.multipart[2].name, "simg");
    EXPECT_EQ(upload.multipart[2].fileName, "profile_img");
    world.answer(serverAnswer("TRUE"));
    EXPECT_EQ(stored, true);
}

}  // namespace
}  // namespace petalia::testing
