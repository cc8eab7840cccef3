#include "engine/sound/Audio.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

namespace engine {

int Audio::loadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && isSoundFile(it->path())) files.push_back(it->path());
    }
    // Name order, so that of "a.wav" and "a.ogg" the same one wins on every machine.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) {
        if (loadSound(file.stem().string(), file)) ++loaded;
    }
    return loaded;
}

double soundLevel(double level) {
    return std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
}

int soundRepeats(int repeatCount) {
    return std::max(1, repeatCount);
}

double soundOffset(double seconds) {
    return std::isnan(seconds) ? 0.0 : std::max(0.0, seconds);
}

bool isSoundFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension == ".wav" || extension == ".ogg";
}

}  // namespace engine
