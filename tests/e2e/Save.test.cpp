// The day's result is never lost: the real game against the reference server run as a program
// of its own, which is stopped while a day is played and started again for the next run.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "Petalia.h"
#include "server/ChildServer.h"

namespace {

using Json = nlohmann::json;
using petalia::e2e::Script;

/// A dump by which the day surely plays and has most of its two minutes left.
constexpr int kDayPlaying = 600;
/// Dumps from the day's end on (it ends once the last customer left), to find the result and
/// the message its save raised.
constexpr int kAfterDayFrom = 3600;
constexpr int kAfterDayTo = 9000;
constexpr int kAfterDayEvery = 20;
/// By this frame a returning player's title has had its answers.
constexpr int kTitleReady = 32;

/// The reference server on the folder's database, reached by the game through --portal and --data.
/// New players start at level 2, so that the day is started from the shop mode's play button.
class ReferenceServer {
public:
    explicit ReferenceServer(const std::filesystem::path& folder) : _folder(folder) {
        std::filesystem::create_directories(folder / "server-data");
        std::ofstream(folder / "server-settings.json") << R"({"start": {"level": 2, "exp": 6}, "rewards": {"min_day_seconds": 0}})";
        _child = std::make_unique<petalia::server::testing::ChildServer>(
            petalia::server::testing::serverProgram(), "sqlite:" + (folder / "server.db").string(),
            folder / "server-data", std::vector<std::string>{"--config", (folder / "server-settings.json").string()});
    }
    [[nodiscard]] bool up() const { return _child && _child->port() != 0; }
    [[nodiscard]] std::vector<std::string> flags() const {
        const std::string address = "http://127.0.0.1:" + std::to_string(_child->port());
        return {"--portal", address, "--data", address};
    }
    void stop() { _child->kill(); }

private:
    std::filesystem::path _folder;
    std::unique_ptr<petalia::server::testing::ChildServer> _child;
};

bool waitForFile(const std::filesystem::path& file, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// Runs `script` as its own process and calls `meanwhile` while it runs.
petalia::e2e::Run playWhile(const Script& script, const std::function<void()>& meanwhile) {
    const std::string command = petalia::e2e::programCommand(petalia::e2e::scriptArguments(script), script.folder);
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    meanwhile();
    int status = 0;
    waitpid(pid, &status, 0);
    petalia::e2e::Run run = petalia::e2e::finishedRun(status, script.folder);
    petalia::e2e::readDumps(script, run);
    return run;
}

const Json* firstDumpWhere(const petalia::e2e::Run& run, const std::function<bool(const Json&)>& holds) {
    for (const auto& [frame, state] : run.dumps) {
        if (holds(state)) return &state;
    }
    return nullptr;
}

/// A run that touches the title's start and dumps once the shop has opened.
Script startTouched(const std::filesystem::path& folder, const std::filesystem::path& data, const ReferenceServer& server) {
    Script next;
    next.folder = folder;
    next.dataDir = data;
    next.frames = 60;
    next.dumpFrames = {kTitleReady, 50};
    next.touches = "34 began 400 300\n35 ended 400 300\n";
    next.extra = server.flags();
    next.extra.insert(next.extra.end(), {"--locale", "en-US"});
    return next;
}

// The day's save is kept while the server is down and taken at the next start; a backup of the
// phone's data restored later, still holding that save, takes back nothing earned since.
TEST(Save, ADayEndedWithTheServerDownIsOnTheServerAfterTheNextStart) {
    const auto folder = petalia::e2e::scratch("save-server-down");
    const std::filesystem::path data = folder / "data";
    const std::filesystem::path record = data / "com.kesto.Petalia.dataSave";

    // The first run: the auto-player starts the day; the server is stopped while it plays.
    ReferenceServer server(folder);
    ASSERT_TRUE(server.up());
    Script day;
    day.folder = folder;
    day.dataDir = data;
    day.frames = kAfterDayTo + 1;
    day.dumpFrames = {kDayPlaying};
    for (int frame = kAfterDayFrom; frame <= kAfterDayTo; frame += kAfterDayEvery) day.dumpFrames.push_back(frame);
    day.extra = server.flags();
    day.extra.insert(day.extra.end(), {"--locale", "en-US", "--autoplay", "1"});
    const petalia::e2e::Run played = playWhile(day, [&] {
        if (waitForFile(petalia::e2e::dumpFile(day, kDayPlaying), std::chrono::seconds(120))) server.stop();
    });
    ASSERT_TRUE(played.dumps.count(kDayPlaying)) << played.errors;
    for (const char* report : {"Sanitizer", "runtime error"}) {
        EXPECT_EQ(played.errors.find(report), std::string::npos) << played.errors;
    }
    const Json& playing = played.at(kDayPlaying)["day"];
    ASSERT_EQ(playing["state"], "play") << playing.dump();
    EXPECT_LT(playing["frame"].get<int>(), playing["maxFrames"].get<int>() - 300) << "stopped well before the day's end";

    // The day ended: the result shows, its save failed and the message offers to save again.
    const Json* failed = firstDumpWhere(played, [](const Json& state) {
        return !state["day"]["result"].is_null() && state["message"].is_object() && state["message"]["key"] == "conn_resave";
    });
    ASSERT_NE(failed, nullptr) << played.errors;
    const Json shown = (*failed)["purse"];
    const Json result = (*failed)["day"]["result"];
    EXPECT_GT(result["gold"].get<int>(), 0) << "the auto-player sold something: " << result.dump();
    EXPECT_TRUE(std::filesystem::exists(record)) << "the failed save is kept";
    const std::filesystem::path backup = folder / "data-backup";
    std::filesystem::copy(data, backup, std::filesystem::copy_options::recursive);

    // The next run, with the server back: the kept save goes before the player is loaded.
    ReferenceServer back(folder);
    ASSERT_TRUE(back.up());
    const petalia::e2e::Run loaded = petalia::e2e::play(startTouched(folder, data, back));
    ASSERT_EQ(loaded.exitCode, 0) << loaded.errors;
    ASSERT_TRUE(loaded.dumps.count(50)) << loaded.errors;
    const Json& after = loaded.at(50);
    ASSERT_EQ(after["screen"], "game") << after["message"].dump();
    for (const char* member : {"gold", "exp", "level"}) {
        EXPECT_EQ(after["purse"][member], shown[member]) << member << ": the server holds what the result showed";
    }
    EXPECT_FALSE(std::filesystem::exists(record)) << "forgotten once the server took it";

    // Another day, saved at once: the auto-player ends the run once its save is answered.
    Script secondDay = day;
    secondDay.extra = back.flags();
    secondDay.extra.insert(secondDay.extra.end(), {"--locale", "en-US", "--autoplay", "1"});
    const petalia::e2e::Run second = petalia::e2e::play(secondDay);
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_FALSE(std::filesystem::exists(record)) << "the second day's save was taken";
    const petalia::e2e::Run secondLoaded = petalia::e2e::play(startTouched(folder, data, back));
    ASSERT_TRUE(secondLoaded.dumps.count(50)) << secondLoaded.errors;
    const Json& afterSecond = secondLoaded.at(50);
    ASSERT_GT(afterSecond["purse"]["gold"].get<int>(), after["purse"]["gold"].get<int>()) << "the second day sold";

    // The phone's data restored from the backup, the first day's save kept in it once more: the
    // server took it before, so it answers it as taken and the second day stays.
    std::filesystem::remove_all(data);
    std::filesystem::copy(backup, data, std::filesystem::copy_options::recursive);
    const petalia::e2e::Run restored = petalia::e2e::play(startTouched(folder, data, back));
    ASSERT_TRUE(restored.dumps.count(50)) << restored.errors;
    for (const char* member : {"gold", "exp", "level"}) {
        EXPECT_EQ(restored.at(50)["purse"][member], afterSecond["purse"][member]) << member;
    }
    EXPECT_FALSE(std::filesystem::exists(record)) << "the old save is forgotten once answered";
    // Some hundred dumps: kept only when they explain a failure.
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

}  // namespace
