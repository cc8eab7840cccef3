// Other applications through the desktop's entries: where they are looked for, which names are
// accepted, how an Exec line is read, and a real start.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/platform/DesktopApps.h"

namespace {

namespace fs = std::filesystem;

struct Desktop {
    Desktop() : root(fs::temp_directory_path() / ("petalia-desktop-apps-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        env["XDG_DATA_HOME"] = (root / "home").string();
        env["XDG_DATA_DIRS"] = (root / "first").string() + ":" + (root / "second").string();
    }
    ~Desktop() { fs::remove_all(root); }
    void entry(const std::string& folder, const std::string& package, const std::string& exec) {
        fs::create_directories(root / folder / "applications");
        std::ofstream(root / folder / "applications" / (package + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << package << "\nExec=" << exec << "\n";
    }
    engine::DesktopApps apps() {
        return engine::DesktopApps([this](std::string_view name) -> std::optional<std::string> {
            const auto it = env.find(std::string(name));
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }
    fs::path root;
    std::map<std::string, std::string> env;
};

TEST(DesktopApps, FindsEntriesInTheXdgDataFoldersInTheirOrder) {
    Desktop desktop;
    desktop.entry("second", "com.kesto.bakery", "bakery-second");
    desktop.entry("first", "com.kesto.bakery", "bakery-first");
    desktop.entry("home", "com.kesto.garden", "garden");
    const auto apps = desktop.apps();
    EXPECT_TRUE(apps.isInstalled("com.kesto.garden"));
    EXPECT_EQ(apps.commandOf("com.kesto.bakery"), std::vector<std::string>{"bakery-first"});
    EXPECT_FALSE(apps.isInstalled("com.kesto.missing"));
    // A name that could leave the applications folders is never looked for.
    desktop.entry("home", "evil", "x");
    for (const char* name : {"", "../applications/evil", "home/evil", ".hidden", "a b"}) {
        EXPECT_FALSE(apps.isInstalled(name)) << name;
    }
}

TEST(DesktopApps, ReadsTheExecLineAsTheDesktopDoes) {
    struct Case {
        const char* exec;
        std::vector<std::string> words;
    };
    for (const Case& c : {Case{"garden --fresh %U", {"garden", "--fresh"}},
                          Case{"\"/opt/My Garden/run\" -x %f", {"/opt/My Garden/run", "-x"}},
                          Case{"say \"a \\\"quoted\\\" word\" 100%%", {"say", "a \"quoted\" word", "100%"}},
                          Case{"", {}}}) {
        EXPECT_EQ(engine::DesktopApps::execWords(c.exec), c.words) << c.exec;
    }
}

TEST(DesktopApps, StartsTheProgramAndSeesItRunning) {
    Desktop desktop;
    desktop.entry("home", "com.kesto.sleeper", "sleep 3");
    desktop.entry("home", "com.kesto.absent", "petalia-no-such-program-here");
    const auto apps = desktop.apps();
    EXPECT_FALSE(apps.isRunning("com.kesto.absent"));
    EXPECT_FALSE(apps.start("com.kesto.absent")) << "a program that is not there does not start";
    ASSERT_TRUE(apps.start("com.kesto.sleeper"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!apps.isRunning("com.kesto.sleeper") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(apps.isRunning("com.kesto.sleeper"));
}

}  // namespace
