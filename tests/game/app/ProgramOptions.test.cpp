/*
 * Checks how command line arguments become the game's options. The parser returns either a filled
 * options value or an error text, and the tests look at both sides. Flags can be read directly
 * from a list of strings, or in two steps: the engine's reader takes the arguments with the game's
 * program description, and its result is then handed to the game's own parser.
 */
#include "game/app/ProgramOptions.h"

#include <gtest/gtest.h>

namespace {

using petalia::parseProgramOptions;

TEST(ProgramOptions, ReadsEveryFlagOfTheGame) {
    const auto parsed = parseProgramOptions({"--data-dir", "/tmp/p", "--seed", "42", "--locale", "ko_KR.UTF-8",
                                             "--dump-state", "10:a.json", "--dump-state", "20:b/c.json", "--assets",
                                             "/opt/assets", "--back-key", "7", "--focus-loss", "40", "--focus-loss", "90:5", "--autoplay", "3", "--portal",
                                             "http://127.0.0.1:9/", "--data", "https://data.example"});
    // Later lines dereference the options, so a failed parse has to stop the test here; the
    // parser's error is printed as the reason.
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->dataDir, "/tmp/p");
    EXPECT_EQ(parsed.options->seed, 42u);
    // The system form with underscore and encoding comes out as a language tag: ko_KR.UTF-8
    // becomes ko-KR.
    EXPECT_EQ(parsed.options->locale, "ko-KR");
    EXPECT_EQ(parsed.options->assetDir, "/opt/assets");
    // A repeated flag adds to the list in the order given. Each value splits into a frame and a
    // path, so 20:b/c.json gives frame 20 and b/c.json.
    EXPECT_EQ(parsed.options->dumps,
              (std::vector<petalia::DumpRequest>{{10, "a.json"}, {20, "b/c.json"}}));
    EXPECT_EQ(parsed.options->backKeys, std::vector<int>{7});
    // The length after the colon is optional: 40 alone takes the default number of frames, while
    // 90:5 sets 5.
    EXPECT_EQ(parsed.options->focusLosses,
              (std::vector<petalia::FocusLoss>{{40, petalia::FocusLoss::DEFAULT_FRAMES}, {90, 5}}));
    EXPECT_EQ(parsed.options->autoplayDays, 3);
    EXPECT_FALSE(parsed.options->server.portal.empty());
    EXPECT_FALSE(parsed.options->server.data.empty());
}

TEST(ProgramOptions, BadInputIsAnErrorThatNamesIt) {
    // Each row pairs arguments with the text its error must contain. That is the flag itself when
    // its value is missing or empty, and otherwise the offending value, so the user can see what
    // to correct.
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "12x"}, "12x"},
        {{"--dump-state", "10"}, "10"},
        {{"--dump-state", "x:f.json"}, "x:f.json"},
        {{"--dump-state", "5:"}, "5:"},
        {{"--locale", "C"}, "C"},
        {{"--back-key", "soon"}, "soon"},
        {{"--focus-loss", "5:0"}, "5:0"},
        {{"--focus-loss", "5:"}, "5:"},
        {{"--focus-loss", "-1"}, "-1"},
        {{"--autoplay", "0"}, "0"},
        {{"--autoplay", "-2"}, "-2"},
        {{"--autoplay"}, "--autoplay"},
        {{"--portal"}, "--portal"},
        {{"--data", "ftp://x"}, "ftp://x"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--data-dir", "/tmp", "extra"}, "extra"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseProgramOptions(c.args);
        EXPECT_FALSE(parsed.options) << c.named;
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    }
}

TEST(ProgramOptions, TheHelpListsEveryFlag) {
    const std::string help = engine::helpText(petalia::programDescription());
    for (const char* flag : {"--headless", "--frames", "--screenshot", "--touch-script", "--window", "--data-dir",
                             "--seed", "--locale", "--dump-state", "--assets", "--back-key", "--focus-loss", "--autoplay", "--portal", "--data",
                             "--scenario"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
}

TEST(ProgramOptions, TheSharedReaderHandsOverTheGamesFlags) {
    // One unknown flag among valid ones refuses the whole line. The same arguments without it are
    // accepted below, which shows that the refusal came from that flag alone.
    const auto parsed = engine::parseAppOptions({"--headless", "--seed", "3", "--dump-state", "4:x.json", "--bogus"},
                                                petalia::programDescription());
    EXPECT_FALSE(parsed.options) << "an unknown flag is refused";
    EXPECT_NE(parsed.error.find("--bogus"), std::string::npos);
    const auto good = engine::parseAppOptions({"--headless", "--seed", "3", "--dump-state", "4:x.json"},
                                              petalia::programDescription());
    ASSERT_TRUE(good.options) << good.error;
    // The second step turns the flags the engine's reader passed along into typed values, here the
    // seed 3 and a dump of frame 4 to x.json.
    const auto own = petalia::parseProgramOptions(*good.options);
    ASSERT_TRUE(own.options) << own.error;
    EXPECT_EQ(own.options->seed, 3u);
    EXPECT_EQ(own.options->dumps, (std::vector<petalia::DumpRequest>{{4, "x.json"}}));
}

}  // namespace
