#include "engine/platform/PicturesFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <unistd.h>

namespace engine {
namespace {

TEST(PicturesFolder, ReadsTheUserDirsLineAndFallsBackToHomePictures) {
    struct Case {
        const char* text;
        std::optional<std::string> found;
    };
    const std::vector<Case> cases = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/lumi/Bilder"},
        {"  XDG_PICTURES_DIR=\"/srv/photos/../pics\"\r\n", "/srv/pics"},
        {"# XDG_PICTURES_DIR=\"$HOME/Nope\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},       // the home itself: not set
        {"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = picturesDirFromUserDirs(c.text, "/home/lumi");
        EXPECT_EQ(found ? std::optional<std::string>(found->string()) : std::nullopt, c.found) << c.text;
    }

    const auto folder = std::filesystem::temp_directory_path() / ("petalia-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "config");
    std::map<std::string, std::string> env{{"HOME", (folder / "home").string()}};
    const EnvironmentLookup lookup = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = env.find(std::string(name));
        return it != env.end() ? std::optional<std::string>(it->second) : std::nullopt;
    };
    EXPECT_EQ(picturesFolder(lookup), folder / "home" / "Pictures");
    env["XDG_CONFIG_HOME"] = (folder / "config").string();
    std::ofstream(folder / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (folder / "pics").string() << "\"\n";
    EXPECT_EQ(picturesFolder(lookup), folder / "pics");
    env.erase("HOME");
    EXPECT_FALSE(picturesFolder(lookup).has_value());

    // Only pictures, by name, hidden ones left out, and no more than asked for.
    std::filesystem::create_directories(folder / "pics" / "sub.png");
    for (const char* name : {"b.JPG", "a.png", ".hidden.png", "notes.txt", "c.webp", "d.jpeg"}) {
        std::ofstream(folder / "pics" / name) << "x";
    }
    const auto listed = listPictures(folder / "pics", 3);
    ASSERT_EQ(listed.size(), 3U);
    EXPECT_EQ(listed[0].filename(), "a.png");
    EXPECT_EQ(listed[1].filename(), "b.JPG");
    EXPECT_EQ(listed[2].filename(), "c.webp");
    EXPECT_TRUE(listPictures(folder / "missing", 10).empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
