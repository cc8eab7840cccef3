#pragma once

// What the asset tests share: reading generated files, the pages and atlases as the game reads
// them, the {first..last} ranges of the manifests, and a second run of the generator for the
// determinism checks.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/backend/texturefile/TextureFile.h"
#include "engine/texture/TextureAtlas.h"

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

/// Width and height from a texture file's header, or nothing when the file is none.
inline std::optional<std::pair<int, int>> textureSize(const fs::path& path) {
    return engine::TextureFile::sizeOf(readFile(path));
}

/// A page of pixels as the game's device decodes it: straight RGBA, row by row from the top.
struct Page {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    [[nodiscard]] std::uint8_t alphaAt(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3];
    }
};

/// The page the game loads from `path`, or nothing when the device cannot read it.
inline std::optional<Page> loadPage(const fs::path& path) {
    Page page;
    if (!engine::sdl::SdlGraphicsDevice::decodeImage(path.string(), page.width, page.height, page.rgba)) return std::nullopt;
    return page;
}

/// The atlas STEM.xml over the size of its page STEM.ptex (the pixels are not read); nothing,
/// with `error` saying why, when either is missing or malformed.
inline std::unique_ptr<engine::TextureAtlas> loadAtlas(const std::string& stem, std::string& error) {
    const fs::path pagePath = kAssets / (stem + ".ptex");
    const auto size = textureSize(pagePath);
    if (!size) {
        error = pagePath.string() + " is missing or not a texture file";
        return nullptr;
    }
    auto page = std::make_shared<engine::TextureSource>(size->first, size->second, std::vector<std::uint8_t>{}, pagePath.string(), stem);
    return engine::TextureAtlas::fromXml(page, readFile(kAssets / (stem + ".xml")), &error);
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
