// The desktop push service under the push manager: it registers with the server, shows the
// notices it fetches while push is on, and fetches none once push is switched off.

#include <gtest/gtest.h>

#include "engine/platform/Notifier.h"
#include "game/desktop/DesktopPush.h"
#include "game/manager/GCMMgr.h"
#include "tests/game/ShellWorld.h"

namespace petalia::testing {
namespace {

class RecordingNotifier final : public engine::Notifier {
public:
    bool notify(std::string_view title, std::string_view, std::function<void()> onOpened) override {
        titles.emplace_back(title);
        opened = std::move(onOpened);
        return true;
    }
    void poll() override {}
    std::vector<std::string> titles;
    std::function<void()> opened;
};

struct PushWorld {
    explicit PushWorld(const std::string& name) : shell(name) {
        shell.http.setResponder([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            engine::HttpResponse answer;
            answer.status = 200;
            if (request.url.find("/push/register.php") != std::string::npos) {
                answer.body = registerAnswer;
            } else if (request.url.find("/push/poll.php") != std::string::npos) {
                ++polls;
                answer.body = nlohmann::json{{"notices", waiting}}.dump();
                waiting = nlohmann::json::array();
            }
            return answer;
        });
    }
    void run(double seconds) {
        for (int frame = static_cast<int>(seconds * 30); frame > 0; --frame) {
            shell.http.poll();
            shell.app.step(1);
        }
    }
    ShellWorld shell;
    RecordingNotifier notifier;
    int raised = 0;
    DesktopPush push{&notifier, [this] { ++raised; }};
    std::string registerAnswer = R"({"registration_id": "desk-1", "poll_seconds": 2})";
    nlohmann::json waiting = nlohmann::json::array();
    int polls = 0;
};

TEST(DesktopPush, ShowsNoticesWhilePushIsOnAndFetchesNoneOnceItIsOff) {
    PushWorld world("desktop-push");
    GCMMgr gcm;
    gcm.init(&world.push);
    world.run(0.2);
    EXPECT_EQ(gcm.getActive(), "1") << "registered through the service's event";
    EXPECT_EQ(world.push.registrationId(), "desk-1");

    world.waiting = nlohmann::json::array({{{"seq", 1}, {"title", "Roses"}, {"text", "New roses"}}});
    world.run(2.1);
    EXPECT_EQ(world.notifier.titles, std::vector<std::string>{"Roses"});
    ASSERT_TRUE(world.notifier.opened);
    world.notifier.opened();
    EXPECT_EQ(world.raised, 1) << "opening the notice brings the game to the front";
    EXPECT_NE(gcm.payload().find("Roses"), std::string::npos);

    gcm.toggle();
    world.run(0.1);
    EXPECT_EQ(gcm.getActive(), "0");
    const int polls = world.polls;
    world.waiting = nlohmann::json::array({{{"seq", 2}, {"title", "Tulips"}, {"text", ""}}});
    world.run(4.1);
    EXPECT_EQ(world.polls, polls) << "push off: the server is not asked";
    EXPECT_EQ(world.notifier.titles.size(), 1U);

    // The next start answers with the kept id at once.
    DesktopPush again(&world.notifier, {});
    EXPECT_EQ(again.registerSender("sender"), "registrationID:desk-1");
}

TEST(DesktopPush, AnswersOfTheWrongShapeAreReadAsMissing) {
    // Each of these once threw out of the answer's handler.
    PushWorld world("desktop-push-shapes");
    world.registerAnswer = R"({"registration_id": 5})";
    EXPECT_EQ(world.push.registerSender("sender"), "pending");
    world.run(0.2);
    EXPECT_EQ(world.push.registrationId(), "");

    world.registerAnswer = R"({"registration_id": "desk-2", "poll_seconds": "soon"})";
    EXPECT_EQ(world.push.registerSender("sender"), "pending");
    world.run(0.2);
    ASSERT_EQ(world.push.registrationId(), "desk-2");
    // Without a usable period it asks every minute.
    world.waiting = nlohmann::json::array({{{"seq", 1}, {"title", 7}, {"text", {"a"}}}, {{"seq", 2}, {"title", "Tulips"}}});
    world.run(59);
    EXPECT_EQ(world.polls, 0);
    world.run(1.2);
    EXPECT_EQ(world.polls, 1);
    EXPECT_EQ(world.notifier.titles, (std::vector<std::string>{"", "Tulips"}));
}

}  // namespace
}  // namespace petalia::testing
