// Rubies from an offerwall and notices from the operator, as a player meets them: the game runs
// headless on the reference server, and the offer is completed or the notice sent at a moment
// between two known frames of the game (see ReferenceServer.h).

#include <gtest/gtest.h>

#include <cstdlib>

#include "Petalia.h"
#include "ReferenceServer.h"

namespace {

using petalia::e2e::ConsoleOperator;
using petalia::e2e::ReferenceServer;
using petalia::e2e::Script;
using petalia::e2e::WatchingProxy;
using Json = nlohmann::json;

constexpr const char* kSecret = "a shared secret of the offerwall, for tests";
/// The title's touch of a returning or new player, the bar's free icon, and the charge popup's buttons.
constexpr const char* kTitle = "34 began 400 300\n35 ended 400 300\n";
/// OK of the day's attendance message that the loaded shop shows first.
constexpr float kMessageOkX = 400, kMessageOkY = 352;
constexpr int kAttendanceOk = 52;
constexpr float kFreeIconX = 735, kFreeIconY = 412;
constexpr float kChargeCancelX = 470, kChargeCancelY = 390;
constexpr float kChargeOkX = 330, kChargeOkY = 390;
constexpr float kSetupX = 770, kSetupY = 460;
constexpr float kPushSwitchX = 440, kPushSwitchY = 322;

using petalia::e2e::tapAt;

/// The state at frame 50 of a run of `script` that stops there, past the title: the shop loaded.
petalia::e2e::Run loadedShop(Script script) {
    script.frames = 51;
    script.dumpFrames = {50};
    script.touches = kTitle;
    return petalia::e2e::play(script);
}

/// A run of the game on `server` (through `proxy`), consent given, its device its own.
Script onServer(const std::filesystem::path& folder, const WatchingProxy& proxy) {
    Script run;
    run.folder = folder;
    run.dataDir = folder / "data";
    run.dataHome = folder / "xdg";
    std::filesystem::create_directories(run.dataDir);
    std::ofstream(run.dataDir / "kestoTermOk.data") << std::string("\x00\x01" "1", 3);
    run.extra = {"--window", "160x96", "--locale", "en-US", "--portal", proxy.address(), "--data", proxy.address()};
    return run;
}

/// The offerwall service's server-to-server reward call for `custno`, signed with the shared secret.
std::pair<int, std::string> rewardCall(const std::string& server, const std::string& custno, const std::string& txid) {
    const std::string network = "tnk", offer = "quiz", ruby = "7";
    const std::string sig = petalia::e2e::hmacSha256Hex(kSecret, network + "|" + custno + "|" + offer + "|" + ruby + "|" + txid);
    httplib::Client client(server);
    const auto answer = client.Post("/offerwall/reward.php", httplib::Params{{"network", network}, {"ucode", custno},
                                                                             {"offer", offer}, {"ruby", ruby},
                                                                             {"txid", txid}, {"sig", sig}});
    return answer ? std::pair{answer->status, answer->body} : std::pair{0, std::string()};
}

TEST(Offerwall, AnOfferCompletedWhileTheFreeTabIsOpenShowsItsRubiesOnceWhenThePopupCloses) {
    const auto folder = petalia::e2e::scratch("offerwall-rubies");
    std::ofstream(folder / "offerwall.secret") << kSecret << "\n";
    ReferenceServer server(folder, {{"start", {{"level", 5}, {"ruby", 40}}},
                                    {"rewards", {{"attend_ruby", 0}, {"min_day_seconds", 0}}},
                                    {"offerwall", {{"stand_in", true}, {"secret_file", "offerwall.secret"},
                                                   {"offers", Json::array({{{"id", "quiz"}, {"title", "퀴즈"},
                                                                            {"title_e", "Quiz"}, {"ruby", 7}}})}}}});
    ASSERT_FALSE(server.address().empty());

    // The player completes the offer in the browser while the free tab is open; the service's
    // call reaches the server before the game asks for its rubies, and a repeat of that call
    // (a service that had no answer) comes before the second close.
    std::string custno;
    std::vector<std::pair<int, std::string>> calls;
    WatchingProxy proxy(server.address(), [&](const httplib::Request& request, const httplib::Result* answer) {
        if (answer == nullptr && WatchingProxy::actionOf(request) == "rubyinfo" && !custno.empty()) {
            calls.push_back(rewardCall(server.address(), custno, "e2e-offer-0001"));
        }
    });
    Script run = onServer(folder, proxy);
    run.frames = 140;
    run.dumpFrames = {50, 75, 95, 135};
    run.touches = std::string(kTitle) + tapAt(kAttendanceOk, kMessageOkX, kMessageOkY) +
                  tapAt(60, kFreeIconX, kFreeIconY) + tapAt(80, kChargeCancelX, kChargeCancelY) +
                  tapAt(100, kFreeIconX, kFreeIconY) + tapAt(120, kChargeOkX, kChargeOkY);
    // The customer number is the player's once the game has loaded it: read from the first dump
    // by a run that stops there.
    {
        const auto loaded = loadedShop(run);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.errors;
        ASSERT_EQ(loaded.at(50)["screen"], "game") << loaded.at(50).dump();
        custno = loaded.at(50)["custno"];
        ASSERT_EQ(loaded.at(50)["purse"]["ruby"], 40);
    }
    const auto played = petalia::e2e::play(run);
    ASSERT_EQ(played.exitCode, 0) << played.errors;
    ASSERT_EQ(played.dumps.size(), 4U) << played.errors;
    const Json& open = played.at(75);
    ASSERT_TRUE(open["ads"]["charge"].is_object()) << open.dump();
    EXPECT_EQ(open["ads"]["charge"]["tab"], "free");
    EXPECT_EQ(open["purse"]["ruby"], 40) << "nothing credited yet";

    ASSERT_EQ(calls.size(), 2U) << "one fetch of the rubies per close of the free tab";
    EXPECT_EQ(calls[0], (std::pair<int, std::string>{200, "OK"}));
    EXPECT_EQ(calls[1], (std::pair<int, std::string>{200, "DUPLICATE"}));
    const Json& closed = played.at(95);
    EXPECT_EQ(closed["ads"]["charge"], nullptr);
    EXPECT_EQ(closed["purse"]["ruby"], 47);
    EXPECT_EQ(closed["day"]["hud"]["ruby"], 47) << "the bar shows them";
    EXPECT_EQ(played.at(135)["purse"]["ruby"], 47) << "a second close: not twice";
    EXPECT_EQ(played.at(135)["day"]["hud"]["ruby"], 47);

    // The next start loads what the ledger holds.
    const auto restarted = loadedShop(run);
    ASSERT_EQ(restarted.exitCode, 0) << restarted.errors;
    EXPECT_EQ(restarted.at(50)["purse"]["ruby"], 47);
}

TEST(Push, AnOperatorsNoticeReachesTheRunningGameWithPushOnAndNeverWithPushOff) {
    const auto folder = petalia::e2e::scratch("push-notice");
    // What the game shows is read from its dump: no desktop's notification service takes part
    // (the program inherits this process's environment).
    ASSERT_EQ(::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder / "no-bus").string()).c_str(), 1), 0);
    ReferenceServer server(folder, {{"start", {{"level", 5}}}, {"push", {{"poll_seconds", 1}}}});
    ASSERT_FALSE(server.console().empty());
    ConsoleOperator console(server.console());
    ASSERT_TRUE(console.loggedIn());

    // What the operator sends and when: the first notice as the game first asks for notices;
    // the second once the server has heard that push is off; the third as the game first asks
    // again after push is back on. The third's arrival shows that a poll answered after the
    // second notice was sent brought nothing of it.
    enum class Step { FirstPoll, PushOn, PushOff, PushOnAgain, Done } step = Step::FirstPoll;
    std::vector<int> reached;
    int pollsWhileOff = 0;
    WatchingProxy proxy(server.address(), [&](const httplib::Request& request, const httplib::Result* answer) {
        const bool poll = request.path == "/push/poll.php";
        const bool report = request.path == "/and_gcm/inputUser.php";
        const std::string active = request.has_param("active") ? request.get_param_value("active") : "";
        if (answer == nullptr && poll && step == Step::FirstPoll) {
            reached.push_back(console.sendNotice("Roses", "New roses are in"));
            step = Step::PushOn;
        } else if (answer == nullptr && poll && step == Step::PushOnAgain) {
            reached.push_back(console.sendNotice("Lilies", "Lilies for the weekend"));
            step = Step::Done;
        } else if (answer != nullptr && report && active == "N" && step == Step::PushOn) {
            reached.push_back(console.sendNotice("Tulips", "Tulips, half price"));
            step = Step::PushOff;
        } else if (answer != nullptr && report && active == "Y" && step == Step::PushOff) {
            step = Step::PushOnAgain;
        } else if (poll && step == Step::PushOff) {
            ++pollsWhileOff;
        }
    });
    Script run = onServer(folder, proxy);
    run.frames = 200;
    run.dumpFrames = {90, 195};
    // The settings popup's push switch: off, and on again.
    run.touches = std::string(kTitle) + tapAt(kAttendanceOk, kMessageOkX, kMessageOkY) +
                  tapAt(60, kSetupX, kSetupY) + tapAt(75, kPushSwitchX, kPushSwitchY) +
                  tapAt(110, kPushSwitchX, kPushSwitchY);
    const auto played = petalia::e2e::play(run);
    ASSERT_EQ(played.exitCode, 0) << played.errors;
    ASSERT_EQ(played.dumps.size(), 2U) << played.errors;

    EXPECT_EQ(step, Step::Done);
    EXPECT_EQ(reached, (std::vector<int>{1, 0, 1})) << "the second notice found no device with push on";
    EXPECT_EQ(pollsWhileOff, 0) << "with push off the game does not even ask";
    const Json& off = played.at(90)["ads"]["push"];
    EXPECT_EQ(off["active"], "0");
    EXPECT_EQ(off["received"], 1);
    EXPECT_EQ(Json::parse(off["payload"].get<std::string>())["title"], "Roses");
    const Json& on = played.at(195)["ads"]["push"];
    EXPECT_EQ(on["active"], "1");
    EXPECT_EQ(on["received"], 2) << "the first and the third, never the second";
    EXPECT_EQ(Json::parse(on["payload"].get<std::string>())["title"], "Lilies");
}

}  // namespace
