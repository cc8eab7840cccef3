#include "engine/platform/PicturesFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t kMostUserDirsBytes = 64 * 1024;
constexpr std::string_view kKey = "XDG_PICTURES_DIR=";

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<std::filesystem::path> picturesDirFromUserDirs(std::string_view text, std::string_view home) {
    std::optional<std::filesystem::path> found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The value is quoted; the file's format allows only $HOME/... or an absolute path.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        std::string_view value = line.substr(1, line.size() - 2);
        std::string path;
        if (value.starts_with("$HOME")) {
            const std::string_view rest = value.substr(5);
            if (!rest.empty() && rest.front() != '/') continue;
            if (rest.empty() || rest == "/") {
                found.reset();  // the home folder itself: no pictures folder
                continue;
            }
            path = std::string(home) + std::string(rest);
        } else if (value.starts_with("/")) {
            path = std::string(value);
        } else {
            continue;
        }
        if (home.empty() && value.starts_with("$HOME")) continue;
        found = std::filesystem::path(path).lexically_normal();
    }
    return found;
}

std::optional<std::filesystem::path> picturesFolder(const EnvironmentLookup& env) {
    const std::optional<std::string> home = env("HOME");
    if (!home || home->empty() || home->front() != '/') return std::nullopt;
    const std::optional<std::string> config = env("XDG_CONFIG_HOME");
    const std::filesystem::path configDir =
        config && !config->empty() && config->front() == '/' ? std::filesystem::path(*config) : std::filesystem::path(*home) / ".config";
    std::ifstream file(configDir / "user-dirs.dirs", std::ios::binary);
    if (file) {
        std::string text(kMostUserDirsBytes, '\0');
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(file.gcount()));
        if (auto named = picturesDirFromUserDirs(text, *home)) return named;
    }
    return std::filesystem::path(*home) / "Pictures";
}

std::vector<std::filesystem::path> listPictures(const std::filesystem::path& folder, std::size_t most) {
    static const std::vector<std::string> kEndings = {".png", ".jpg", ".jpeg", ".bmp", ".webp"};
    std::vector<std::filesystem::path> pictures;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.' || !it->is_regular_file(error)) continue;
        const std::string ending = lowerCase(path.extension().string());
        if (std::find(kEndings.begin(), kEndings.end(), ending) != kEndings.end()) pictures.push_back(path);
    }
    std::sort(pictures.begin(), pictures.end());
    if (pictures.size() > most) pictures.resize(most);
    return pictures;
}

}  // namespace engine
