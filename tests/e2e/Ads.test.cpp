// Advertising as a player meets it: a day's result followed by a full-screen advertisement of
// the network the operator's shares choose, falling back to the other one when it fails, on
// the game's own server with the operator's settings.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "Petalia.h"

namespace {

using petalia::e2e::Script;
using Json = nlohmann::json;

/// The operator settings of the game's own server, in the data folder.
void writeServerSettings(const std::filesystem::path& dataDir, const Json& settings) {
    std::filesystem::create_directories(dataDir / "server");
    std::ofstream(dataDir / "server" / "settings.json") << settings.dump();
}

/// A run of `frames` frames in `folder`, its private storage in folder/data.
Script runIn(const std::filesystem::path& folder, int frames) {
    Script run;
    run.folder = folder;
    run.dataDir = folder / "data";
    run.frames = frames;
    return run;
}

Json standInAds(const char* admobFailure, const char* tnkFailure) {
    return {{"admob_failure", admobFailure},
            {"tnk_failure", tnkFailure},
            {"ads", Json::array({{{"network", "admob"}, {"kind", "banner"}, {"text", "배너"}, {"text_e", "Banner"}},
                                 {{"network", "admob"}, {"kind", "interstitial"}, {"text", "전면"}, {"text_e", "Full"}},
                                 {{"network", "tnk"}, {"kind", "interstitial"}, {"text", "TNK"}, {"text_e", "TNK"}}})}};
}

struct FullScreenCase {
    const char* name;
    double admobScore;
    double tnkScore;
    const char* admobFailure;
    const char* tnkFailure;
    const char* shown;  // the network whose advertisement the player closes
};

class FullScreenAfterResult : public ::testing::TestWithParam<FullScreenCase> {};

TEST_P(FullScreenAfterResult, ShowsTheChosenNetworkAndGoesOnWhenClosed) {
    const FullScreenCase& c = GetParam();
    const auto folder = petalia::e2e::scratch(std::string("fullscreen-") + c.name);
    Script run = runIn(folder, 20000);
    writeServerSettings(run.dataDir, {{"ads", {{"full_banner_prob", 1}, {"admob_full_score", c.admobScore},
                                               {"tnk_full_score", c.tnkScore}}},
                                      {"stand_in_ads", standInAds(c.admobFailure, c.tnkFailure)},
                                      {"rewards", {{"min_day_seconds", 0}}}});
    run.extra = {"--window", "160x96", "--locale", "en-US", "--autoplay", "2"};
    const petalia::e2e::Run played = petalia::e2e::play(run);
    ASSERT_EQ(played.exitCode, 0) << played.errors;
    const std::string out = petalia::e2e::readText(folder / "stdout.txt");
    const auto day1 = out.find("day 1:");
    const auto closed = out.find(std::string("advertisement closed: ") + c.shown + "\n");
    const auto day2 = out.find("day 2:");
    ASSERT_NE(closed, std::string::npos) << out;
    EXPECT_LT(day1, closed) << "after the first day's result";
    EXPECT_LT(closed, day2) << "and the second day is played after it: " << out;
    EXPECT_EQ(out.find("advertisement closed: ", closed + 1), std::string::npos) << "one per result: " << out;
}

INSTANTIATE_TEST_SUITE_P(
    Networks, FullScreenAfterResult,
    ::testing::Values(FullScreenCase{"admob", 1, 0, "none", "none", "admob"},
                      // TNK has the whole share, but has no advertisement: AdMob's shows instead.
                      FullScreenCase{"tnk_fails_to_admob", 0, 1, "none", "no_ad", "admob"},
                      FullScreenCase{"admob_fails_to_tnk", 1, 1, "no_ad", "none", "tnk"}),
    [](const ::testing::TestParamInfo<FullScreenCase>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

TEST(CrossPromotion, AnInstalledApplicationsRewardIsCreditedOnceThroughTheLedger) {
    const auto folder = petalia::e2e::scratch("cross-promotion");
    // The promoted application is installed the desktop's way: its entry in the XDG data folder.
    // The program inherits this process's environment.
    const std::filesystem::path dataHome = folder / "xdg";
    ASSERT_EQ(::setenv("XDG_DATA_HOME", dataHome.c_str(), 1), 0);
    const std::string package = "com.kesto.promoted";
    const std::filesystem::path entry = dataHome / "applications" / (package + ".desktop");
    std::filesystem::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Promoted\nExec=true\n";

    Script run = runIn(folder, 200);
    run.dumpFrames = {199};
    run.touches = "34 began 400 300\n35 ended 400 300\n";
    std::filesystem::create_directories(run.dataDir);
    std::ofstream(run.dataDir / "kestoTermOk.data") << std::string("\x00\x01" "1", 3);
    std::ofstream(folder / "scenario.json") << R"({"level": 5, "ruby": 40})";
    // The server asks for the reward of an application already installed at once.
    writeServerSettings(run.dataDir, {{"cross_promotion",
                                       {{"install_click", true},
                                        {"apps", Json::array({{{"package_name", package},
                                                               {"install_reward_ruby", 5},
                                                               {"offered_abroad", true}}})}}},
                                      // No attendance ruby on the second start, so that only the reward counts.
                                      {"rewards", {{"attend_ruby", 0}}}});
    run.extra = {"--window", "160x96", "--locale", "en-US", "--scenario", (folder / "scenario.json").string()};
    const petalia::e2e::Run first = petalia::e2e::play(run);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_TRUE(first.dumps.count(199)) << first.errors;
    EXPECT_EQ(first.at(199)["purse"]["ruby"], 45) << "40 and the reward of 5";
    EXPECT_EQ(first.at(199)["ads"]["crossPromotion"]["rewardType"], -1) << "claimed: nothing more to offer";

    // The next start claims again; the server has paid it already.
    run.extra = {"--window", "160x96", "--locale", "en-US"};
    const petalia::e2e::Run second = petalia::e2e::play(run);
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.at(199)["purse"]["ruby"], 45) << "not twice";
}

}  // namespace

namespace {

TEST(ChargePopup, TheGoldTabExchangesRubiesForGoldOnTheServer) {
    const auto folder = petalia::e2e::scratch("charge-gold");
    Script run = runIn(folder, 240);
    run.dumpFrames = {170, 239};
    // The title, then the bar's gold icon, then OK on the row selected at opening (50 for 55000).
    run.touches = "34 began 400 300\n35 ended 400 300\n150 began 208 460\n151 ended 208 460\n"
                  "180 began 330 390\n181 ended 330 390\n";
    std::filesystem::create_directories(run.dataDir);
    std::ofstream(run.dataDir / "kestoTermOk.data") << std::string("\x00\x01" "1", 3);
    std::ofstream(folder / "scenario.json") << R"({"level": 5, "ruby": 100, "gold": 1000})";
    run.extra = {"--window", "160x96", "--locale", "en-US", "--scenario", (folder / "scenario.json").string()};
    const petalia::e2e::Run played = petalia::e2e::play(run);
    ASSERT_EQ(played.exitCode, 0) << played.errors;
    ASSERT_EQ(played.dumps.size(), 2U) << played.errors;
    const Json& open = played.at(170)["ads"]["charge"];
    ASSERT_TRUE(open.is_object()) << played.at(170).dump();
    EXPECT_EQ(open["tab"], "gold");
    EXPECT_EQ(open["selectedRow"], 2);
    const Json& after = played.at(239);
    EXPECT_EQ(after["purse"]["ruby"], 50);
    EXPECT_EQ(after["purse"]["gold"], 56000);
    ASSERT_TRUE(after["message"].is_object()) << after.dump();
    EXPECT_EQ(after["message"]["key"], "end_charge");
}

}  // namespace

namespace {

struct ExitCase {
    const char* name;
    const char* window;
    int frame;  // of the board: 5 upright, 6 sideways
};

class ExitPopup : public ::testing::TestWithParam<ExitCase> {};

// The back key opens the exit popup over the title with the server's three icons, laid out for
// the way the window is held; the title behind it takes no touch; the key again closes it.
TEST_P(ExitPopup, OpensWithTheServersIconsForTheWayTheWindowIsHeldAndClosesAgain) {
    const ExitCase& c = GetParam();
    const auto folder = petalia::e2e::scratch(std::string("exit-") + c.name);
    Script run = runIn(folder, 200);
    run.dumpFrames = {160, 190};
    std::filesystem::create_directories(run.dataDir / "server" / "upload" / "exit_icon");
    std::filesystem::copy_file(std::filesystem::path(PETALIA_TEST_DATA_DIR) / "conformance" / "dragonbones" /
                                   "progress_bar_tex.png",
                               run.dataDir / "server" / "upload" / "exit_icon" / "icon.png");
    Json icons = Json::array();
    for (const char* code : {"G1", "G2", "G3"}) {
        icons.push_back({{"img", "icon.png"}, {"code", code}, {"url", std::string("http://games.example/") + code}});
    }
    writeServerSettings(run.dataDir, {{"exit_icons", icons}});
    std::ofstream(run.dataDir / "kestoTermOk.data") << std::string("\x00\x01" "1", 3);
    run.touches = petalia::e2e::tapAt(152, 400, 300);  // the title, under the popup
    run.extra = {"--window", c.window, "--locale", "en-US", "--back-key", "150", "--back-key", "170"};
    const petalia::e2e::Run played = petalia::e2e::play(run);
    ASSERT_EQ(played.exitCode, 0) << played.errors;
    ASSERT_EQ(played.dumps.size(), 2U) << played.errors;

    const Json& open = played.at(160);
    EXPECT_NE(std::find(open["popups"].begin(), open["popups"].end(), "exit"), open["popups"].end()) << open["popups"];
    ASSERT_TRUE(open["ads"]["exit"].is_object()) << open["ads"].dump();
    EXPECT_EQ(open["ads"]["exit"]["frame"], c.frame);
    EXPECT_EQ(open["ads"]["exit"]["icons"].size(), 3U) << "three listed, three shown";

    const Json& closed = played.at(190);
    EXPECT_TRUE(closed["ads"]["exit"].is_null());
    EXPECT_EQ(closed["screen"], "intro") << "the touch under the popup did not start the game";
}

INSTANTIATE_TEST_SUITE_P(Windows, ExitPopup,
                         ::testing::Values(ExitCase{"upright", "96x160", 5}, ExitCase{"sideways", "160x96", 6}),
                         [](const ::testing::TestParamInfo<ExitCase>& param) { return std::string(param.param.name); });

}  // namespace
