// Saves that the server did not confirm are kept on disk and sent again, oldest first, before
// the next save, shop save or load, also in a later run.

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/RecordFile.h"
#include "game/net/IdentityFiles.h"
#include "game/net/SaveRecord.h"
#include "tests/game/net/NetWorld.h"

namespace petalia::testing {
namespace {

const std::string kCustno = "4123456789";
const std::string kKey(64, 'a');

// Collects the debug log while it lives.
class LogLines {
public:
    LogLines() {
        engine::setDebugLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() { engine::setDebugLogSink({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    [[nodiscard]] bool has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

void writeReturningPlayer(NetWorld& world) {
    ASSERT_TRUE(writeCustomerNumber(world.platform.storage(), kCustno));
    ASSERT_TRUE(writePlayerKey(world.platform.storage(), kKey));
}

Json loadResult() {
    return {{"level", 2}, {"exp", 40},    {"gold", 3250},  {"ruby", 10},    {"best", 250}, {"volume1", 5},
            {"volume2", 6}, {"volume3", 3}, {"item", ""}, {"flower", ""}, {"nick", "rose"}};
}

// The saves the file holds, as the next run reads them.
std::vector<Json> savesOnDisk(NetWorld& world) {
    const engine::RecordRead record = world.platform.storage().readRecord(kSaveRecordFileName);
    if (record.status != engine::RecordStatus::Ok) return {};
    return parseSaveRecord(record.text).value_or(std::vector<Json>{});
}

// A day's save that fails the way `fail` makes it.
Json failedDaySave(NetWorld& world, const std::function<void(NetWorld&)>& fail) {
    world.day.setExp(40);
    world.day.setGold(3250);
    world.connect.startConn(action::Save{250});
    const Json sent = world.lastEnvelope();
    fail(world);
    return sent;
}

Json withoutKey(Json envelope) {
    envelope["info"].erase("ukey");
    return envelope;
}

TEST(SaveRecord, EveryFailureThatCanPassLaterKeepsTheSaveOnDisk) {
    const std::vector<std::pair<const char*, std::function<void(NetWorld&)>>> failures{
        {"server down", [](NetWorld& w) { w.failTransport(); }},
        {"time-out", [](NetWorld& w) { w.advance(10.0); }},
        {"HTTP 503", [](NetWorld& w) { w.answer(serverAnswer("STORE_FAILED"), 503); }},
        {"not JSON", [](NetWorld& w) { w.answerText("<html>proxy error</html>"); }},
        {"too many wrong keys", [](NetWorld& w) { w.answer(serverAnswer("TOO_MANY")); }},
    };
    for (const auto& [what, fail] : failures) {
        NetWorld world;
        writeReturningPlayer(world);
        world.start();
        const Json sent = failedDaySave(world, fail);
        EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_resave"}) << what;
        EXPECT_EQ(savesOnDisk(world), std::vector<Json>{withoutKey(sent)}) << what << ": kept, without the key";
        EXPECT_FALSE(world.connect.getConnFlag()) << what;
    }
}

TEST(SaveRecord, TheOkOfTheMessageSendsTheKeptSaveOnceAndTheFileGoesWhenTaken) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    const Json failed = failedDaySave(world, [](NetWorld& w) { w.failTransport(); });
    const std::size_t before = world.requestCount();

    world.connect.startConn(action::Save{0, true});
    EXPECT_EQ(world.requestCount(), before + 1) << "the kept save is the resave itself, not sent twice";
    EXPECT_EQ(world.lastEnvelope(), failed);
    world.failTransport();
    EXPECT_EQ(savesOnDisk(world).size(), 1u) << "still one save kept after a second failure";

    world.connect.startConn(action::Save{0, true});
    world.answer(serverAnswer("TRUE", loadResult()));
    EXPECT_TRUE(world.connect.getConnFlag());
    EXPECT_FALSE(world.platform.storage().exists(kSaveRecordFileName));
}

TEST(SaveRecord, KeptSavesGoFirstOldestFirstBeforeTheNextSaveOrShopSave) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    const Json day1 = failedDaySave(world, [](NetWorld& w) { w.failTransport(); });
    // An upgrade bought meanwhile is saved too, and fails as well.
    world.day.setGold(3000);
    world.connect.startConn(action::Save{0});
    const Json upgrade = world.connect.envelope();
    ASSERT_EQ(world.requestCount(), 2u);
    EXPECT_EQ(world.fakeHttp.requests()[1].request.body, world.fakeHttp.requests()[0].request.body)
        << "the kept day goes first, byte for byte";
    world.failTransport();
    EXPECT_EQ(world.host.popups.back(), "conn_resave") << "the kept save failing fails the save behind it";
    EXPECT_EQ(savesOnDisk(world), (std::vector<Json>{withoutKey(day1), withoutKey(upgrade)}));

    // The play button of the shop mode: both kept saves, oldest first, then the shop save.
    world.connect.startConn(action::ShopSave{0});
    EXPECT_EQ(world.lastEnvelope(), day1);
    world.answer(serverAnswer("TRUE"));
    EXPECT_EQ(savesOnDisk(world), std::vector<Json>{withoutKey(upgrade)}) << "forgotten as soon as it is taken";
    EXPECT_EQ(world.lastEnvelope(), upgrade);
    EXPECT_FALSE(world.host.called("shopSaved"));
    world.answer(serverAnswer("TRUE"));
    EXPECT_FALSE(world.platform.storage().exists(kSaveRecordFileName));
    EXPECT_EQ(world.lastEnvelope()["value"]["gold"], 3000);
    EXPECT_EQ(world.lastEnvelope()["value"]["daygold"], 0);
    EXPECT_TRUE(world.host.loadingDepth > 0) << "the loading indicator stays up through the chain";
    world.answer(serverAnswer("TRUE"));
    EXPECT_EQ(world.host.calls.back(), "shopSaved");
    EXPECT_EQ(world.requestCount(), 5u);
}

// The file holds as many saves as it may keep: at its cap every one is still there, oldest first,
// and reads back whole at the next start; only one more pushes the oldest out.
TEST(SaveRecord, AtItsCapTheFileKeepsEverySaveAndOnlyOneMorePushesOutTheOldest) {
    NetWorld world;
    writeReturningPlayer(world);
    world.start();
    std::vector<Json> kept;
    const auto failedSave = [&](int dayGold) {
        world.connect.startConn(action::Save{dayGold});
        kept.push_back(withoutKey(world.connect.envelope()));
        world.failTransport();
    };
    for (std::size_t day = 1; day <= kMostKeptSaves; ++day) failedSave(static_cast<int>(100 * day));
    EXPECT_EQ(savesOnDisk(world), kept);
    SaveRecord nextRun;
    EXPECT_EQ(nextRun.read(&world.platform.storage()), "");
    EXPECT_EQ(nextRun.saves(), kept);

    failedSave(900);
    kept.erase(kept.begin());
    EXPECT_EQ(savesOnDisk(world), kept);
}

TEST(SaveRecord, TheShopSaveWaitsForTheServersYes) {
    for (const std::string errcode : {"BAD_REQUEST", "BAD_KEY", "TOO_MANY"}) {
        NetWorld world;
        writeReturningPlayer(world);
        world.start();
        world.connect.startConn(action::ShopSave{0});
        world.answer(serverAnswer(errcode));
        EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_err"}) << errcode;
        EXPECT_FALSE(world.host.called("shopSaved")) << errcode << ": shop mode stays";
        EXPECT_FALSE(world.platform.storage().exists(kSaveRecordFileName)) << "a shop save is not kept";
    }
}

TEST(SaveRecord, ASaveTheServerWillNeverTakeIsForgottenAndNotOfferedAgain) {
    for (const std::string errcode : {"BAD_REQUEST", "BAD_KEY", "NO_PLAYER"}) {
        NetWorld world;
        writeReturningPlayer(world);
        world.start();
        LogLines log;
        failedDaySave(world, [&](NetWorld& w) { w.answer(serverAnswer(errcode)); });
        EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_err"}) << errcode;
        EXPECT_FALSE(world.platform.storage().exists(kSaveRecordFileName)) << errcode;
        EXPECT_TRUE(log.has(errcode)) << errcode;
    }
}

// The file a run left behind, put into a new run's folder.
class NextStart {
public:
    explicit NextStart(const std::string& recordText) {
        writeReturningPlayer(world);
        const auto record = engine::encodeRecord(recordText);
        EXPECT_TRUE(record);
        EXPECT_TRUE(world.platform.storage().writeBytes(kSaveRecordFileName, record.value_or("")));
        world.start();
    }
    NetWorld world;
};

std::string keptSaveText(int dayGold, const std::string& custno = kCustno, int seq = 1) {
    const Json save = {{"info", {{"flag", "save"}, {"ucode", custno}, {"adid", "ad-1"}}},
                       {"value", {{"seq", seq}, {"level", 2}, {"exp", 40}, {"gold", 3000 + dayGold},
                                  {"daygold", dayGold}, {"item", ""}, {"flower", ""}, {"lang", "en"}}}};
    return save.dump();
}

TEST(SaveRecord, ANewSaveIsNumberedAboveTheKeptOnesAndAboveWhatTheServerTook) {
    // Kept saves numbered 7 and 8; the server says it took up to 5 (they never reached it).
    NextStart kept("[" + keptSaveText(250, kCustno, 7) + "," + keptSaveText(300, kCustno, 8) + "]");
    kept.world.connect.startConn(action::Load{});
    kept.world.answer(serverAnswer("TRUE"));
    kept.world.answer(serverAnswer("TRUE"));
    Json loaded = loadResult();
    loaded["saveseq"] = 5;
    kept.world.answer(serverAnswer("TRUE", loaded));
    kept.world.connect.startConn(action::Save{100});
    EXPECT_EQ(kept.world.lastEnvelope()["value"]["seq"], 9);
}

TEST(SaveRecord, ARestoredPhoneNumbersItsSavesAboveWhatTheServerTookSince) {
    // The server took up to 20 from the phone as it was later; the backup kept number 3.
    NextStart restored("[" + keptSaveText(250, kCustno, 3) + "]");
    Json loaded = loadResult();
    restored.world.connect.startConn(action::Load{});
    restored.world.answer(serverAnswer("TRUE"));
    loaded["saveseq"] = 20;
    restored.world.answer(serverAnswer("TRUE", loaded));
    restored.world.connect.startConn(action::ShopSave{0});
    EXPECT_EQ(restored.world.lastEnvelope()["value"]["seq"], 21);
    restored.world.answer(serverAnswer("TRUE"));
    restored.world.connect.startConn(action::Save{10});
    EXPECT_EQ(restored.world.lastEnvelope()["value"]["seq"], 22);
}

TEST(SaveRecord, AtTheNextStartTheKeptSaveGoesOutBeforeLoadWithTheKeyBackIn) {
    NextStart next("[" + keptSaveText(250) + "," + keptSaveText(300) + "]");
    NetWorld& world = next.world;
    world.connect.startConn(action::Load{});
    Json first = Json::parse(keptSaveText(250));
    first["info"]["ukey"] = kKey;
    EXPECT_EQ(world.lastEnvelope(), first) << "byte for byte the envelope that failed, so the server knows it again";
    world.answer(serverAnswer("TRUE"));
    EXPECT_EQ(world.lastEnvelope()["value"]["daygold"], 300);
    world.answer(serverAnswer("TRUE"));
    EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "load");
    EXPECT_FALSE(world.connect.envelope()["value"].contains("daygold")) << "the run's own envelope never carried the kept ones";
    EXPECT_FALSE(world.platform.storage().exists(kSaveRecordFileName));
    world.answer(serverAnswer("TRUE", loadResult()));
    EXPECT_EQ(world.host.calls.back(), "openShop");
    EXPECT_EQ(world.day.getGold(), 3250);
}

TEST(SaveRecord, KeptSavesGoBeforeEveryActionOnTheShopAndNoOther) {
    const std::vector<std::pair<std::string, bool>> actions{
        {"load", true},      {"save", true},       {"ssave", true},   {"flowerSave", true}, {"addSlot", true},
        {"randPlant", true}, {"strongPlant", true}, {"gold", true},    {"evt", false},       {"attend", false},
        {"invite", false},   {"rubyinfo", false},  {"setNick", false}, {"week", false},      {"total", false},
    };
    for (const auto& [type, first] : actions) {
        NextStart next("[" + keptSaveText(250) + "]");
        NetWorld& world = next.world;
        startByName(world.connect, type);
        EXPECT_EQ(world.lastEnvelope()["value"].value("daygold", -1) == 250, first) << type;
    }
}

TEST(SaveRecord, AKeptSaveThatCannotGoOutFailsTheLoadAndStaysForTheNextTouch) {
    const std::vector<std::pair<const char*, std::function<void(NetWorld&)>>> failures{
        {"server down", [](NetWorld& w) { w.failTransport(); }},
        {"time-out", [](NetWorld& w) { w.advance(10.0); }},
        {"too many wrong keys", [](NetWorld& w) { w.answer(serverAnswer("TOO_MANY")); }},
    };
    for (const auto& [what, fail] : failures) {
        NextStart next("[" + keptSaveText(250) + "]");
        NetWorld& world = next.world;
        world.connect.startConn(action::Load{});
        fail(world);
        EXPECT_EQ(world.host.popups, std::vector<std::string>{"conn_err"}) << what;
        EXPECT_FALSE(world.host.called("openShop")) << what;
        EXPECT_EQ(world.host.loadingDepth, 0) << what;
        EXPECT_EQ(savesOnDisk(world).size(), 1u) << what;
        // The title's next touch tries again, kept save first.
        world.connect.startConn(action::Load{});
        EXPECT_EQ(world.lastEnvelope()["value"]["daygold"], 250) << what;
    }
}

TEST(SaveRecord, KeptSavesTheServerRefusesOrOfAnotherPlayerAreGivenUpAndLoadGoesOn) {
    NextStart next("[" + keptSaveText(100, "5555555555") + "," + keptSaveText(250) + "]");
    NetWorld& world = next.world;
    LogLines log;
    world.connect.startConn(action::Load{});
    EXPECT_EQ(world.requestCount(), 1u);
    EXPECT_EQ(world.lastEnvelope()["value"]["daygold"], 250) << "another customer number's save is never sent";
    EXPECT_TRUE(log.has("another customer number"));
    world.answer(serverAnswer("BAD_REQUEST"));
    EXPECT_TRUE(log.has("BAD_REQUEST"));
    EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "load");
    EXPECT_FALSE(world.platform.storage().exists(kSaveRecordFileName));
    EXPECT_TRUE(world.host.popups.empty());
}

TEST(SaveRecord, ADamagedFileIsSetAsideWithALogLineAndLoadGoesStraightOut) {
    const std::string good = keptSaveText(250);
    const std::vector<std::pair<const char*, std::string>> damaged{
        {"not a record", "\x7f\xff{"},
        {"not JSON", *engine::encodeRecord("[{\"info\":")},
        {"not a list", *engine::encodeRecord(good)},
        {"a flag other than save", *engine::encodeRecord("[" + [&] {
             Json load = Json::parse(good);
             load["info"]["flag"] = "load";
             return load.dump();
         }() + "]")},
        {"no customer number", *engine::encodeRecord(R"([{"info":{"flag":"save"},"value":{}}])")},
        {"a key in the file", *engine::encodeRecord(R"([{"info":{"flag":"save","ucode":"4123456789","ukey":"x"},"value":{}}])")},
        {"a member too many", *engine::encodeRecord(R"([{"info":{"flag":"save","ucode":"4123456789"},"value":{},"x":1}])")},
        {"value not an object", *engine::encodeRecord(R"([{"info":{"flag":"save","ucode":"4123456789"},"value":[]}])")},
        {"more saves than are ever kept", *engine::encodeRecord("[" + [&] {
             std::string list = good;
             for (std::size_t i = 1; i <= kMostKeptSaves; ++i) list += "," + good;
             return list;
         }() + "]")},
    };
    for (const auto& [what, bytes] : damaged) {
        NetWorld world;
        writeReturningPlayer(world);
        ASSERT_TRUE(world.platform.storage().writeBytes(kSaveRecordFileName, bytes));
        LogLines log;
        world.start();
        EXPECT_TRUE(log.has("damaged")) << what;
        EXPECT_FALSE(world.platform.storage().exists(kSaveRecordFileName)) << what;
        EXPECT_EQ(world.platform.storage().readBytes(std::string(kSaveRecordFileName) + ".damaged", 100000), bytes)
            << what << ": kept aside as it was";
        world.connect.startConn(action::Load{});
        EXPECT_EQ(world.requestCount(), 1u) << what;
        EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "load") << what;
    }
}

TEST(SaveRecord, ErasingTheShopGivesTheKeptSavesUp) {
    NextStart next("[" + keptSaveText(250) + "]");
    NetWorld& world = next.world;
    world.connect.startConn(action::Init{});
    EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "init");
    EXPECT_FALSE(world.platform.storage().exists(kSaveRecordFileName));
    world.answer(serverAnswer("TRUE"));
    EXPECT_EQ(world.lastEnvelope()["info"]["flag"], "load") << "no old save between the erase and the load";
}

}  // namespace
}  // namespace petalia::testing
