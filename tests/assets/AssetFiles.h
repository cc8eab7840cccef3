#pragma once

// What the asset tests share: reading generated files, PNG sizes, the {first..last} ranges of the
// manifests, and a second run of the generator for the determinism checks.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace assettest {

namespace fs = std::filesystem;

inline const fs::path kAssets = PETALIA_ASSET_DIR;

/// The whole file, or an empty string when it cannot be read.
inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Width and height from a PNG's header, or nothing when the file is no PNG.
inline std::optional<std::pair<int, int>> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    const auto word = [&](size_t at) {
        return static_cast<int>((static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                                (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]));
    };
    return std::make_pair(word(16), word(20));
}

/// "A{1..3}" → A1 A2 A3; a word without braces stands for itself.
inline std::vector<std::string> expandRange(const std::string& word) {
    const size_t open = word.find('{'), dots = word.find("..", open), close = word.find('}', dots);
    if (open == std::string::npos || dots == std::string::npos || close == std::string::npos) return {word};
    const int first = std::stoi(word.substr(open + 1, dots - open - 1));
    const int last = std::stoi(word.substr(dots + 2, close - dots - 2));
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(word.substr(0, open) + std::to_string(i) + word.substr(close + 1));
    return names;
}

/// Runs the generator of this build again for some families into a fresh temporary folder, which
/// is removed with this object.
class GeneratorRerun {
public:
    explicit GeneratorRerun(const std::vector<std::string>& families)
        : dir_(fs::temp_directory_path() / ("assetgen-rerun-" + std::to_string(::getpid()) + "-" + families.front())) {
        fs::remove_all(dir_);
        command_ = (kAssets.parent_path() / "bin" / "assetgen").string() + " --out " + dir_.string();
        for (const auto& family : families) command_ += " --only " + family;
        command_ += " 2>/dev/null";
        succeeded_ = std::system(command_.c_str()) == 0;
    }
    GeneratorRerun(const GeneratorRerun&) = delete;
    GeneratorRerun& operator=(const GeneratorRerun&) = delete;
    ~GeneratorRerun() { fs::remove_all(dir_); }

    bool succeeded() const { return succeeded_; }
    const std::string& command() const { return command_; }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    std::string command_;
    bool succeeded_ = false;
};

}  // namespace assettest
