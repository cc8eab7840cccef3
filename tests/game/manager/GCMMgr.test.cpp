// Push registration: the push file, the report to the data server and the switch.

#include <gtest/gtest.h>

#include "engine/platform/AdNetwork.h"
#include "game/manager/GCMMgr.h"
#include "tests/game/ShellWorld.h"

namespace petalia::testing {
namespace {

class FakePush final : public engine::PushService {
public:
    std::string registerSender(std::string_view sender) override {
        senders.emplace_back(sender);
        return answer;
    }
    void unregister() override { ++unregisters; }
    std::string pendingPayload() override { return "false"; }
    void setListener(engine::PushListener l) override { listener = std::move(l); }

    std::string answer = "registrationID:abc123";
    std::vector<std::string> senders;
    int unregisters = 0;
    engine::PushListener listener;
};

std::string lastUrl(ShellWorld& world) { return world.http.requests().back().request.url; }

TEST(GCMMgr, FirstRunRegistersWritesTheFileAndReports) {
    ShellWorld world("gcm-first");
    FakePush push;
    GCMMgr gcm("sender-7");
    gcm.init(&push);
    EXPECT_EQ(push.senders, std::vector<std::string>{"sender-7"});
    EXPECT_EQ(gcm.getActive(), "1");
    EXPECT_EQ(world.storage.readRecord(GCMMgr::PUSH_FILE).text, "1|abc123");
    EXPECT_NE(lastUrl(world).find("/and_gcm/inputUser.php?app=flower&regId=abc123&LANG=en&active=Y"),
              std::string::npos);
}

TEST(GCMMgr, SwitchingOffReportsWhenTheServiceConfirms) {
    ShellWorld world("gcm-off");
    FakePush push;
    GCMMgr gcm;
    gcm.init(&push);
    const std::size_t sent = world.http.requests().size();
    gcm.toggle();
    EXPECT_EQ(push.unregisters, 1);
    EXPECT_EQ(world.http.requests().size(), sent) << "nothing until the service confirms";
    push.listener.unregistered("abc123");
    EXPECT_EQ(gcm.getActive(), "0");
    EXPECT_NE(lastUrl(world).find("active=N"), std::string::npos);
    EXPECT_EQ(world.storage.readRecord(GCMMgr::PUSH_FILE).text, "0|abc123");
    gcm.toggle();
    EXPECT_EQ(gcm.getActive(), "1") << "switched on again";
}

TEST(GCMMgr, APushFileThatSaysOffStartsOffAndDoesNotRegister) {
    ShellWorld world("gcm-file");
    ASSERT_TRUE(world.storage.writeRecord(GCMMgr::PUSH_FILE, "0|old-id"));
    FakePush push;
    GCMMgr gcm;
    gcm.init(&push);
    EXPECT_EQ(gcm.getActive(), "0");
    EXPECT_EQ(gcm.deviceId(), "old-id");
    EXPECT_TRUE(push.senders.empty());
    EXPECT_TRUE(world.http.requests().empty());
}

TEST(GCMMgr, AnIdFromTheRegisteredEventIsReportedButNotStored) {
    ShellWorld world("gcm-event");
    FakePush push;
    push.answer = "pending";
    GCMMgr gcm;
    gcm.init(&push);
    EXPECT_EQ(gcm.getActive(), "") << "an answer without an id changes nothing";
    push.listener.registered("late-id");
    EXPECT_EQ(gcm.getActive(), "1");
    EXPECT_NE(lastUrl(world).find("regId=late-id"), std::string::npos);
    EXPECT_FALSE(world.storage.exists(GCMMgr::PUSH_FILE));
}

TEST(GCMMgr, ReadsThePushFilesText) {
    struct Case {
        const char* text;
        const char* active;
        const char* id;
    };
    for (const Case& c : {Case{"1|id", "1", "id"}, Case{"0|id", "0", "id"}, Case{"x|id", "0", "id"},
                          Case{"1|", "1", ""}, Case{"", "0", ""}, Case{"1", "1", ""}}) {
        const auto state = GCMMgr::readFileText(c.text);
        EXPECT_EQ(state.active, c.active) << c.text;
        EXPECT_EQ(state.registrationId, c.id) << c.text;
    }
}

}  // namespace
}  // namespace petalia::testing
