#include "engine/platform/DesktopApps.h"

#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

extern char** environ;

namespace engine {

namespace {

std::vector<std::string> splitFolders(const std::string& list) {
    std::vector<std::string> folders;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t end = std::min(list.find(':', at), list.size());
        if (end > at) folders.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return folders;
}

std::string execLine(const std::filesystem::path& entry) {
    std::ifstream file(entry);
    std::string line;
    bool inEntry = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] == '[') inEntry = line == "[Desktop Entry]";
        if (inEntry && line.rfind("Exec=", 0) == 0) return line.substr(5);
    }
    return {};
}

}  // namespace

DesktopApps::DesktopApps(Lookup environment)
    : _environment(environment ? std::move(environment) : Lookup([](std::string_view name) {
          return processEnvironment(name);
      })) {}

bool DesktopApps::isPackageName(std::string_view name) {
    return !name.empty() && name.size() <= 200 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
           });
}

std::vector<std::filesystem::path> DesktopApps::dataFolders() const {
    std::vector<std::filesystem::path> folders;
    const auto home = _environment("XDG_DATA_HOME");
    if (home && !home->empty()) {
        folders.emplace_back(*home);
    } else if (const auto user = _environment("HOME"); user && !user->empty()) {
        folders.push_back(std::filesystem::path(*user) / ".local" / "share");
    }
    const auto dirs = _environment("XDG_DATA_DIRS");
    for (const std::string& folder : splitFolders(dirs && !dirs->empty() ? *dirs : "/usr/local/share:/usr/share")) {
        folders.emplace_back(folder);
    }
    return folders;
}

std::optional<std::filesystem::path> DesktopApps::entryOf(std::string_view package) const {
    if (!isPackageName(package)) return std::nullopt;
    for (const auto& folder : dataFolders()) {
        const auto entry = folder / "applications" / (std::string(package) + ".desktop");
        std::error_code error;
        if (std::filesystem::is_regular_file(entry, error)) return entry;
    }
    return std::nullopt;
}

std::vector<std::string> DesktopApps::execWords(std::string_view exec) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '%' && i + 1 < exec.size()) {
            // Field codes stand for files and addresses the desktop would pass: none here.
            if (exec[++i] == '%') {
                word += '%';
                inWord = true;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::vector<std::string> DesktopApps::commandOf(std::string_view package) const {
    const auto entry = entryOf(package);
    return entry ? execWords(execLine(*entry)) : std::vector<std::string>{};
}

bool DesktopApps::isRunning(std::string_view package) const {
    const auto command = commandOf(package);
    if (command.empty()) return false;
    const std::string program = std::filesystem::path(command.front()).filename().string();
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        std::ifstream cmdline(process.path() / "cmdline", std::ios::binary);
        std::string first;
        std::getline(cmdline, first, '\0');
        if (!first.empty() && std::filesystem::path(first).filename().string() == program) return true;
    }
    return false;
}

bool DesktopApps::start(std::string_view package) const {
    const auto command = commandOf(package);
    if (command.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        debugLog("start app: " + command.front() + " did not start");
        return false;
    }
    // Not waited for: the application lives on its own (once it ends it stays a zombie until
    // the game ends, as with any child nobody waits for).
    return true;
}

}  // namespace engine
