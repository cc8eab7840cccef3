#include <gtest/gtest.h>

#include "Petalia.h"

namespace {

using petalia::e2e::play;
using petalia::e2e::Script;
using petalia::e2e::tapOn;

/// By this frame a returning player's title has had its answers; the next frames are free.
constexpr int kTitleReady = 32;

/// Consent given, so runs go straight to the title.
std::filesystem::path consentedData(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "kestoTermOk.data") << std::string("\x00\x01" "1", 3);
    return folder / "data";
}

/// A run on the game's own server, or on the servers `serverFlags` name.
Script onServer(const std::filesystem::path& folder, std::vector<std::string> serverFlags, const char* locale) {
    Script s;
    s.folder = folder;
    s.dataDir = consentedData(folder);
    s.frames = 60;
    s.extra = std::move(serverFlags);
    s.extra.insert(s.extra.end(), {"--locale", locale});
    return s;
}

TEST(Online, ANewPlayerGetsTheServersStartingShopAndComesBackToIt) {
    const auto folder = petalia::e2e::scratch("online-new");
    Script first = onServer(folder, {}, "en-US");
    first.dumpFrames = {kTitleReady};
    const auto title = play(first);
    ASSERT_EQ(title.exitCode, 0) << title.errors;
    const auto& ready = title.at(kTitleReady);
    EXPECT_TRUE(ready["titleTouchable"].get<bool>());
    EXPECT_TRUE(ready["title"]["touchStart"].get<bool>());
    EXPECT_EQ(ready["custno"], "");
    EXPECT_EQ(ready["popups"], nlohmann::json::array());

    first.touches = tapOn(ready, "intro", kTitleReady + 2);
    first.dumpFrames = {kTitleReady + 10};
    const auto loaded = play(first);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.errors;
    const auto& shop = loaded.at(kTitleReady + 10);
    EXPECT_EQ(shop["screen"], "game");
    const std::string custno = shop["custno"];
    EXPECT_EQ(custno.size(), 10u) << custno;
    EXPECT_EQ(shop["purse"]["level"], 1);
    EXPECT_EQ(shop["purse"]["gold"], 3000);
    EXPECT_EQ(shop["purse"]["ruby"], 10);
    EXPECT_EQ(shop["purse"]["volume1"], 5);
    EXPECT_EQ(shop["purse"]["volume2"], 6);
    EXPECT_EQ(shop["purse"]["volume3"], 3);
    EXPECT_FALSE(shop["plant"].get<std::string>().empty());
    // The customer number is kept in the identity file as one record.
    EXPECT_EQ(petalia::e2e::readText(folder / "data" / "com.kesto.Petalia.data"),
              std::string("\x00\x0a", 2) + custno);

    // The next run: the same customer, loaded straight away with what the server keeps.
    Script second = onServer(folder, {}, "en-US");
    second.dumpFrames = {kTitleReady, kTitleReady + 10};
    second.touches = tapOn(ready, "intro", kTitleReady + 2);
    const auto back = play(second);
    ASSERT_EQ(back.exitCode, 0) << back.errors;
    EXPECT_EQ(back.at(kTitleReady)["custno"], custno);
    EXPECT_EQ(back.at(kTitleReady)["screen"], "intro");
    const auto& again = back.at(kTitleReady + 10);
    EXPECT_EQ(again["screen"], "game");
    // What the server kept, plus the day's attendance ruby that a returning player collects.
    nlohmann::json kept = shop["purse"];
    kept["ruby"] = shop["purse"]["ruby"].get<int>() + 1;
    EXPECT_EQ(again["purse"], kept);
    EXPECT_EQ(again["item"], shop["item"]);
    EXPECT_EQ(again["plant"], shop["plant"]);
}

class ServerDown : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ServerDown, TheConnectionMessageShowsInTheLanguageAndTheTitleNeverOpens) {
    const auto [locale, text] = GetParam();
    const auto folder = petalia::e2e::scratch(std::string("server-down-") + locale);
    // Port 1 on the loopback: nothing listens there.
    Script s = onServer(folder, {"--portal", "http://127.0.0.1:1", "--data", "http://127.0.0.1:1"}, locale);
    s.dumpFrames = {kTitleReady, 50};
    s.touches = "40 began 400 420\n41 ended 400 420\n";  // beside the message: nothing starts
    const auto run = play(s);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto& state = run.at(kTitleReady);
    EXPECT_EQ(state["popups"], nlohmann::json::array({"message"}));
    EXPECT_EQ(state["message"]["key"], "conn_err");
    EXPECT_EQ(state["message"]["text"], text);
    EXPECT_FALSE(state["title"]["touchStart"].get<bool>());
    EXPECT_FALSE(state["titleTouchable"].get<bool>());
    EXPECT_EQ(run.at(50)["screen"], "intro");
    EXPECT_EQ(run.at(50)["custno"], "");
}

INSTANTIATE_TEST_SUITE_P(Languages, ServerDown,
                         ::testing::Values(std::pair{"ko-KR", "네트워크 접속이 원할하지 않습니다.\n잠시후에 다시 실행해주세요."},
                                           std::pair{"en-US", "Network connection error."}));

TEST(Online, AnOlderVersionThanTheServersLatestAsksForTheUpdate) {
    const auto folder = petalia::e2e::scratch("old-version");
    Script s = onServer(folder, {}, "en-US");
    // The operator's settings of the game's own server announce a later version.
    std::filesystem::create_directories(s.dataDir / "server");
    std::ofstream(s.dataDir / "server" / "settings.json") << R"({"version": 2.0})";
    s.dumpFrames = {kTitleReady};
    const auto run = play(s);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto& state = run.at(kTitleReady);
    EXPECT_EQ(state["message"]["key"], "ver_err");
    EXPECT_EQ(state["message"]["text"], "New version released.\n Press the OK button to update.");
    EXPECT_FALSE(state["titleTouchable"].get<bool>());
    EXPECT_FALSE(state["title"]["touchStart"].get<bool>());
}

}  // namespace
