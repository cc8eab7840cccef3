#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <sstream>

#include "Petalia.h"

namespace {

using petalia::e2e::readText;
using petalia::e2e::runProgram;

/// By this frame a returning player's title has had its answers.
constexpr int kTitleReady = 32;

/// What a day line says.
struct DayLine {
    int day = 0, served = 0, lost = 0;
    long long gold = 0, dayGold = 0, exp = 0, dayExp = 0;
    int level = 0;
};

std::vector<DayLine> dayLines(const std::string& out) {
    static const std::regex line(
        R"(day (\d+): served (\d+), lost (\d+), gold (\d+) \(\+(\d+)\), exp (\d+) \(\+(\d+)\), level (\d+))");
    std::vector<DayLine> lines;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoll(m[4]), std::stoll(m[5]),
                         std::stoll(m[6]), std::stoll(m[7]), std::stoi(m[8])});
    }
    return lines;
}

struct AutoRun {
    int exitCode = -1;
    std::string errors;
    std::string out;  ///< standard output: the day lines
};

/// Plays `days` days from an empty data folder, in a small window: the stage is drawn all the same
/// and the game does not depend on the window's size, but the software renderer has less to fill.
AutoRun autoplay(const std::filesystem::path& folder, int days, const char* window) {
    const auto run = runProgram({"--headless", "--window", window, "--autoplay", std::to_string(days), "--seed", "7",
                                 "--data-dir", (folder / "data").string(), "--locale", "en-US"},
                                folder);
    return {run.exitCode, run.errors, readText(folder / "stdout.txt")};
}

TEST(AutoPlay, ThreeDaysFromAnEmptyFolderLeaveTheServerHoldingWhatTheResultsShowed) {
    const auto folder = petalia::e2e::scratch("autoplay");
    // Beside it, the same seed plays its first day again, in another window size.
    const auto again = petalia::e2e::scratch("autoplay-again");
    auto replay = std::async(std::launch::async, [&] { return autoplay(again, 1, "80x48"); });
    const AutoRun run = autoplay(folder, 3, "160x96");
    const std::string& out = run.out;
    ASSERT_EQ(run.exitCode, 0) << run.errors << out;
    const auto lines = dayLines(out);
    ASSERT_EQ(lines.size(), 3u) << out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].day, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_EQ(lines[i].exp, lines[i - 1].exp + lines[i].dayExp) << out;
            EXPECT_GE(lines[i].level, lines[i - 1].level);
        }
    }
    EXPECT_GT(lines.back().exp, 0) << "the player earned nothing in three days:\n" << out;
    // The first day is the tutorial: its one customer, six experience, and level 2.
    EXPECT_EQ(lines[0].served, 1) << out;
    EXPECT_EQ(lines[0].lost, 0) << out;
    EXPECT_EQ(lines[0].dayExp, 6) << out;
    EXPECT_EQ(lines[0].level, 2) << out;

    // What the game's own server kept, read back by the next start's "load".
    petalia::e2e::Script next;
    next.folder = folder;
    next.dataDir = folder / "data";
    next.frames = kTitleReady + 12;
    next.extra = {"--locale", "en-US"};
    next.dumpFrames = {kTitleReady};
    const auto title = petalia::e2e::play(next);
    ASSERT_EQ(title.exitCode, 0) << title.errors;
    next.touches = petalia::e2e::tapOn(title.at(kTitleReady), "intro", kTitleReady + 2);
    next.dumpFrames = {kTitleReady + 10};
    const auto loaded = petalia::e2e::play(next);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.errors;
    const auto& purse = loaded.at(kTitleReady + 10)["purse"];
    ASSERT_EQ(loaded.at(kTitleReady + 10)["screen"], "game");
    EXPECT_EQ(purse["gold"], lines.back().gold);
    EXPECT_EQ(purse["exp"], lines.back().exp);
    EXPECT_EQ(purse["level"], lines.back().level);

    const AutoRun first = replay.get();
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(dayLines(first.out).size(), 1u) << first.out;
    EXPECT_EQ(first.out.substr(0, first.out.find('\n')), out.substr(0, out.find('\n')));
}

/// A shop with empty places and rubies to spare: the auto-player adopts, and the game's own
/// server draws the plants and makes the shop's customer number.
TEST(AutoPlay, ASeededRunOfAScenarioShopRepeatsItself) {
    struct Played {
        AutoRun run;
        nlohmann::json state;
    };
    const auto playOnce = [](const std::string& name) {
        const auto folder = petalia::e2e::scratch(name);
        std::ofstream(folder / "shop.json") << R"({"level": 5, "exp": 200, "gold": 50000, "ruby": 100,
            "flower": "A1,3,4,3,100,1@B1,1,1,7,0,10", "volume1": 9, "volume2": 8, "volume3": 7})";
        const std::filesystem::path dump = folder / "dump.json";
        const auto run = runProgram({"--headless", "--window", "80x48", "--autoplay", "1", "--seed", "7", "--scenario",
                                     (folder / "shop.json").string(), "--data-dir", (folder / "data").string(),
                                     "--dump-state", "3000:" + dump.string()},
                                    folder);
        Played played{{run.exitCode, run.errors, readText(folder / "stdout.txt")}, {}};
        if (std::filesystem::exists(dump)) played.state = nlohmann::json::parse(readText(dump));
        return played;
    };
    auto other = std::async(std::launch::async, playOnce, "seeded-scenario-2");
    const Played first = playOnce("seeded-scenario-1");
    const Played second = other.get();
    for (const Played* played : {&first, &second}) {
        ASSERT_EQ(played->run.exitCode, 0) << played->run.errors;
        ASSERT_EQ(dayLines(played->run.out).size(), 1u) << played->run.out;
        ASSERT_TRUE(played->state.is_object()) << "no state dump at frame 3000";
    }
    EXPECT_EQ(first.run.out, second.run.out);
    EXPECT_EQ(first.state["custno"], second.state["custno"]);
    EXPECT_EQ(first.state["plant"], second.state["plant"]);
    EXPECT_EQ(first.state, second.state);
}

/// With the cut flowers' and the pots' slots full, the gold goes on the foliage places and
/// the wreath stands: each adoption there is placed on a free place of its kind.
TEST(AutoPlay, FoliagePlacesAndWreathStandsAreAdoptedForAndFilled) {
    const auto folder = petalia::e2e::scratch("autoplay-foliage");
    std::ofstream(folder / "shop.json") << R"({"level": 3, "gold": 25000, "volume1": 3, "volume2": 4, "volume3": 2})";
    const std::filesystem::path dump = folder / "dump.json";
    const auto run = runProgram({"--headless", "--window", "80x48", "--autoplay", "1", "--seed", "7", "--scenario",
                                 (folder / "shop.json").string(), "--data-dir", (folder / "data").string(),
                                 "--dump-state", "3000:" + dump.string()},
                                folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_TRUE(std::filesystem::exists(dump)) << "no state dump at frame 3000";
    const nlohmann::json state = nlohmann::json::parse(readText(dump));
    std::stringstream plants(state["plant"].get<std::string>());
    int placedThere = 0;
    for (std::string entry; std::getline(plants, entry, '@');) {
        const char kind = entry[0];
        if (kind != 'G' && kind != 'H') continue;
        const int place = std::stoi(entry.substr(entry.rfind(',') + 1));
        EXPECT_TRUE(kind == 'G' ? place >= 28 && place <= 30 : place == 31 || place == 32) << entry;
        ++placedThere;
    }
    EXPECT_EQ(placedThere, 2) << state["plant"];
}

TEST(AutoPlay, ARunCutShortOfItsDaysFails) {
    const auto folder = petalia::e2e::scratch("autoplay-short");
    const auto run = runProgram({"--headless", "--frames", "50", "--autoplay", "2", "--seed", "7", "--data-dir",
                                 (folder / "data").string()},
                                folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("played 0 of 2 days"), std::string::npos) << run.errors;
}

}  // namespace
