// The loading indicator while a request is out, and the game sent to the background and back.

#include <gtest/gtest.h>

#include "Petalia.h"

namespace {

using Json = nlohmann::json;
using petalia::e2e::Script;

/// By this frame a returning player's title has had its answers.
constexpr int kTitleReady = 32;
/// The title is touched here; the request goes out in the frame the touch ends.
constexpr int kTouchEnds = kTitleReady + 3;
/// The window loses the focus after this frame, during the first day, and gets it back
/// kAway frames later.
constexpr int kFocusLost = 200;
constexpr int kAway = 20;

TEST(Lifecycle, TheLoadingVeilCoversTheRequestsFrameAndTheBackgroundPausesTheDayAndItsSound) {
    const auto folder = petalia::e2e::scratch("lifecycle");
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "kestoTermOk.data") << std::string("\x00\x01" "1", 3);
    Script s;
    s.folder = folder;
    s.dataDir = folder / "data";
    s.frames = kFocusLost + kAway + 5;
    // A new player names the shop in the settings before the first day begins.
    s.touches = std::to_string(kTouchEnds - 1) + " began 400 300\n" + std::to_string(kTouchEnds) + " ended 400 300\n" +
                "90 began 430 171\n91 ended 430 171\n94 text Lumi\n96 began 590 171\n97 ended 590 171\n" +
                "110 began 50 44\n111 ended 50 44\n";
    s.dumpFrames = {kTouchEnds - 1, kTouchEnds, kTouchEnds + 1, kFocusLost, kFocusLost + 1, kFocusLost + kAway,
                    kFocusLost + kAway + 1};
    s.extra = {"--window", "160x96", "--locale", "en-US",
               "--focus-loss", std::to_string(kFocusLost) + ":" + std::to_string(kAway)};
    const auto run = petalia::e2e::play(s);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // The frame that sends the player's request shows the veil, which takes every touch.
    EXPECT_FALSE(run.at(kTouchEnds - 1)["loading"].get<bool>());
    const Json& sent = run.at(kTouchEnds);
    EXPECT_TRUE(sent["loading"].get<bool>());
    ASSERT_TRUE(petalia::e2e::lists(sent, "loading"));
    for (const Json& t : sent["touchables"]) {
        if (t["name"] != "loading") continue;
        EXPECT_EQ(t, (Json{{"name", "loading"}, {"x", 0.0}, {"y", 0.0}, {"width", 800.0}, {"height", 480.0}}));
    }
    EXPECT_EQ(sent["sound"]["music"], "INTRO_BGM");
    const Json& answered = run.at(kTouchEnds + 1);
    EXPECT_FALSE(answered["loading"].get<bool>());
    EXPECT_EQ(answered["screen"], "game");
    EXPECT_FALSE(petalia::e2e::lists(answered, "loading"));

    // In the background the day stands still, paused, and nothing sounds; back, it goes on with
    // its music, having lost the frames away.
    const Json& before = run.at(kFocusLost);
    ASSERT_EQ(before["day"]["state"], "play");
    ASSERT_FALSE(before["day"]["paused"].get<bool>());
    const Json day = before["sound"]["music"];
    ASSERT_TRUE(day.is_string() && day.get<std::string>().rfind("BGM", 0) == 0) << day;
    EXPECT_EQ(before["sound"]["volume"], 1);
    for (const int frame : {kFocusLost + 1, kFocusLost + kAway}) {
        const Json& away = run.at(frame);
        EXPECT_TRUE(away["day"]["paused"].get<bool>()) << frame;
        EXPECT_EQ(away["day"]["frame"], before["day"]["frame"]) << frame;
        EXPECT_EQ(away["sound"]["volume"], 0) << frame;
        EXPECT_EQ(away["sound"]["music"], nullptr) << frame;
    }
    const Json& back = run.at(kFocusLost + kAway + 1);
    EXPECT_FALSE(back["day"]["paused"].get<bool>());
    EXPECT_EQ(back["day"]["frame"], before["day"]["frame"].get<int>() + 1);
    EXPECT_EQ(back["sound"]["volume"], 1);
    EXPECT_EQ(back["sound"]["music"], day);
}

}  // namespace
