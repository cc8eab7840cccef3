#include "engine/app/AppOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HasSubstr;

ProgramDescription demoProgram(bool engineFlags = true) {
    return {"demo", "Shows things.",
            {{"--data", "DIR", "where the files are"}, {"--verbose", "", "say more"}, {"--dump", "FRAME:FILE", "write a dump"}},
            engineFlags, {}};
}

TEST(ProgramOptions, ReadsTheProgramsFlagsBesideTheEngines) {
    const AppOptionsResult parsed = parseAppOptions(
        {"--headless", "--data", "a", "--verbose", "--dump", "1:x", "--frames", "9", "--dump", "2:y", "--data", "b"}, demoProgram());
    ASSERT_TRUE(parsed.options) << parsed.error;
    const AppOptions& options = *parsed.options;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 9);
    EXPECT_TRUE(options.has("--verbose"));
    EXPECT_FALSE(options.has("--help"));
    EXPECT_EQ(options.value("--data"), "b");  // the last one counts
    EXPECT_EQ(options.values("--dump"), (std::vector<std::string>{"1:x", "2:y"}));
    EXPECT_FALSE(options.value("--missing"));
    EXPECT_TRUE(options.rest.empty());
    EXPECT_FALSE(options.helpRequested);
    EXPECT_TRUE(parseAppOptions({"--verbose", "-h"}, demoProgram()).options->helpRequested);
}

TEST(ProgramOptions, MistakesAreRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        bool engineFlags;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, true, "unknown option --bogus"},
        {{"--verbose", "stray"}, true, "unexpected argument 'stray'"},
        {{"--data"}, true, "--data needs DIR"},
        {{"--frames", "--data", "x"}, true, "--frames needs a positive whole number"},
        {{"--headless"}, false, "unknown option --headless"},  // a program without a window
        {{"--frames", "10", "--screenshot", "10:a.png"}, true, "--screenshot 10:a.png is past the last frame"},
    };
    for (const Case& c : cases) {
        const AppOptionsResult parsed = parseAppOptions(c.args, demoProgram(c.engineFlags));
        EXPECT_FALSE(parsed.options) << c.args[0];
        EXPECT_THAT(parsed.error, HasSubstr(c.error));
    }
    // The form without a description keeps unknown arguments for the program, but still
    // refuses a picture that would never be taken.
    EXPECT_EQ(parseAppOptions({"--bogus"}).options->rest, std::vector<std::string>{"--bogus"});
    EXPECT_FALSE(parseAppOptions({"--frames", "3", "--screenshot", "3:a.png"}).options);
    EXPECT_TRUE(parseAppOptions({"--frames", "3", "--screenshot", "2:a.png"}).options);
}

TEST(ProgramOptions, TheHelpListsEveryFlag) {
    const std::string help = helpText(demoProgram());
    for (const char* line : {"Usage: demo [options]", "Shows things.", "--headless", "--frames N", "--screenshot FRAME:FILE.png",
                             "--touch-script FILE", "--window WxH", "--fullscreen", "--data DIR", "--verbose", "--dump FRAME:FILE",
                             "-h, --help"}) {
        EXPECT_THAT(help, HasSubstr(line));
    }
    const std::string windowless = helpText(demoProgram(false));
    EXPECT_THAT(windowless, Not(HasSubstr("--headless")));
    EXPECT_THAT(windowless, HasSubstr("--data DIR"));
}

TEST(ProgramOptions, ReadCommandLineDecidesTheExitCode) {
    const auto read = [](std::vector<const char*> args) {
        args.insert(args.begin(), "demo");
        return readCommandLine(static_cast<int>(args.size()), args.data(), demoProgram());
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const CommandLine help = read({"--help", "--bogus-after-help-is-still-a-mistake"});
    const CommandLine wantsHelp = read({"--help"});
    const CommandLine bogus = read({"--bogus"});
    const CommandLine noFolder = read({"--screenshot", "0:/no/such/folder/a.png"});
    const CommandLine fine = read({"--verbose"});
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 2);
    EXPECT_FALSE(wantsHelp.options);
    EXPECT_EQ(wantsHelp.exitCode, 0);
    EXPECT_THAT(out, HasSubstr("Usage: demo"));
    EXPECT_EQ(bogus.exitCode, 2);
    EXPECT_THAT(err, HasSubstr("demo: unknown option --bogus (demo --help lists the options)"));
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_THAT(err, HasSubstr("the folder /no/such/folder does not exist"));
    ASSERT_TRUE(fine.options);
    EXPECT_TRUE(fine.options->has("--verbose"));

    EXPECT_EQ(parsePositiveWhole("12"), 12);
    for (const char* bad : {"0", "-3", "+3", "1e3", "", "12x", "99999999999"}) EXPECT_FALSE(parsePositiveWhole(bad)) << bad;
}

}  // namespace
}  // namespace engine
