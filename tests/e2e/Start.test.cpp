#include <gtest/gtest.h>

#include "Petalia.h"

namespace {

using petalia::e2e::play;
using petalia::e2e::Script;
using petalia::e2e::tapOn;

/// The frame by which the logo is gone and the form or the title is up.
constexpr int kAfterLogo = 32;

class FirstStart : public ::testing::Test {
protected:
    Script script(std::vector<int> dumps, std::string touches = {}) {
        Script s;
        s.folder = folder;
        s.dataDir = folder / "data";
        s.dumpFrames = std::move(dumps);
        s.touches = std::move(touches);
        s.extra = {"--locale", "en-US"};
        return s;
    }
    std::filesystem::path folder = petalia::e2e::scratch("first-start");
};

TEST_F(FirstStart, TheConsentFormWaitsForBothBoxesAndWritesItsMarker) {
    const auto shown = play(script({kAfterLogo}));
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    const auto& form = shown.at(kAfterLogo);
    EXPECT_EQ(form["popups"], nlohmann::json::array({"terms"}));
    EXPECT_FALSE(form["logo"].get<bool>());
    for (const char* part : {"chk1", "chk2", "okBtn"}) EXPECT_TRUE(petalia::e2e::lists(form, part)) << part;
    EXPECT_FALSE(petalia::e2e::lists(form, "intro")) << "the title waits for consent";
    EXPECT_EQ(form["terms"], (nlohmann::json{{"chk1", 2}, {"chk2", 2}, {"okBtn", 2}})) << "unticked, OK grey";

    // OK with one box, then the second box, then OK.
    const std::string touches = tapOn(form, "chk1", 40) + tapOn(form, "okBtn", 44) + tapOn(form, "chk2", 48) +
                                tapOn(form, "okBtn", 52);
    const auto agreed = play(script({47, 60}, touches));
    ASSERT_EQ(agreed.exitCode, 0) << agreed.errors;
    EXPECT_EQ(agreed.at(47)["popups"], nlohmann::json::array({"terms"})) << "OK does nothing with one box";
    EXPECT_EQ(agreed.at(47)["terms"], (nlohmann::json{{"chk1", 1}, {"chk2", 2}, {"okBtn", 2}}));
    EXPECT_EQ(agreed.at(60)["popups"], nlohmann::json::array());
    EXPECT_EQ(agreed.at(60)["terms"], nullptr);
    EXPECT_EQ(agreed.at(60)["screen"], "intro");
    EXPECT_TRUE(petalia::e2e::lists(agreed.at(60), "intro"));
    EXPECT_EQ(petalia::e2e::readText(folder / "data" / "kestoTermOk.data"), std::string("\x00\x01" "1", 3));

    // The next start goes from the logo straight to the title.
    const auto again = play(script({kAfterLogo}));
    EXPECT_EQ(again.at(kAfterLogo)["popups"], nlohmann::json::array());
    EXPECT_TRUE(petalia::e2e::lists(again.at(kAfterLogo), "intro"));
}

class Languages : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(Languages, TheTitleShowsThePictureOfTheLocalesLanguage) {
    const auto [locale, frame] = GetParam();
    const auto folder = petalia::e2e::scratch(std::string("language-") + locale);
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "kestoTermOk.data") << std::string("\x00\x01" "1", 3);
    Script s;
    s.folder = folder;
    s.dataDir = folder / "data";
    s.dumpFrames = {kAfterLogo};
    s.extra = {"--locale", locale};
    const auto run = play(s);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.at(kAfterLogo)["title"]["frame"], frame);
    EXPECT_EQ(run.at(kAfterLogo)["language"], frame == 0 ? "ko" : "en");
    EXPECT_EQ(run.at(kAfterLogo)["title"]["version"], "Ver. 1");
}

INSTANTIATE_TEST_SUITE_P(Locales, Languages,
                         ::testing::Values(std::pair{"ko-KR", 0}, std::pair{"ko_KR.UTF-8", 0}, std::pair{"en-US", 1},
                                           std::pair{"ko-KP", 1}));

TEST(ExitPopup, TheBackKeyOpensItAndClosesItAndItsButtonsAreListed) {
    const auto folder = petalia::e2e::scratch("exit");
    Script s;
    s.folder = folder;
    s.dataDir = folder / "data";
    s.frames = 60;
    s.dumpFrames = {10, 20};
    s.extra = {"--back-key", "5", "--back-key", "15"};
    const auto run = play(s);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.at(10)["popups"], nlohmann::json::array({"exit"}));
    EXPECT_TRUE(petalia::e2e::lists(run.at(10), "exitOk"));
    EXPECT_TRUE(petalia::e2e::lists(run.at(10), "exitCancel"));
    EXPECT_EQ(run.at(20)["popups"], nlohmann::json::array());

    // Its first button quits before the frames run out.
    Script quit = s;
    quit.frames = 11;
    quit.dumpFrames = {10};
    quit.extra = {"--back-key", "5"};
    const auto opened = play(quit);
    quit.frames = 400;
    quit.touches = tapOn(opened.at(10), "exitOk", 12);
    quit.dumpFrames = {};
    quit.extra.insert(quit.extra.end(), {"--screenshot", "399:" + (folder / "never.png").string()});
    const auto left = play(quit);
    EXPECT_EQ(left.exitCode, 0) << left.errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "never.png")) << "the program quit at once";
}

TEST(CommandLine, BadFlagsAreNamedAndStopTheProgram) {
    const auto folder = petalia::e2e::scratch("command-line");
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seed"}, "--seed"},
        {{"--frames"}, "--frames"},
        {{"--headless", "--frames", "10", "--dump-state", "10:x.json"}, "--dump-state"},
        {{"--headless", "--frames", "10", "--screenshot", "12:x.png"}, "--screenshot"},
        {{"--headless", "--frames", "10", "--dump-state", "2:/no/such/folder/x.json"}, "the folder /no/such/folder does not exist"},
        {{"--headless", "--frames", "10", "--screenshot", "2:/no/such/folder/x.png"}, "the folder /no/such/folder does not exist"},
    };
    for (const auto& c : cases) {
        const auto run = petalia::e2e::runProgram(c.args, folder);
        EXPECT_EQ(run.exitCode, 2) << c.named;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    }
    const auto help = petalia::e2e::runProgram({"--help"}, folder);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(petalia::e2e::readText(folder / "stdout.txt").find("--dump-state"), std::string::npos);
}

TEST(CommandLine, ADumpThatCannotBeWrittenFailsTheRun) {
    const auto folder = petalia::e2e::scratch("dump-fails");
    // A folder where a file of the dump's name already stands as a folder: the write fails.
    std::filesystem::create_directories(folder / "x.json" / "inside");
    const auto run = petalia::e2e::runProgram(
        {"--headless", "--frames", "5", "--data-dir", (folder / "data").string(), "--dump-state",
         "2:" + (folder / "x.json").string()},
        folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("x.json"), std::string::npos) << run.errors;
}

}  // namespace
