#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A screenshot wanted after frame `frame` (0 = the first frame) is drawn.
struct ScreenshotRequest {
    int frame = 0;
    std::string path;

    friend bool operator==(const ScreenshotRequest&, const ScreenshotRequest&) = default;
};

/// The options every program of the engine understands.
struct AppOptions {
    bool headless = false;
    /// Stop after this many frames.
    std::optional<int> frames;
    std::vector<ScreenshotRequest> screenshots;
    std::string touchScriptPath;
    /// Arguments the engine does not know, in order, for the program's own parsing.
    std::vector<std::string> rest;
};

/// The parsed options, or an error message naming the bad argument.
struct AppOptionsResult {
    std::optional<AppOptions> options;
    std::string error;
};

/// Reads `--headless`, `--frames N`, `--screenshot FRAME:FILE.png` (repeatable) and
/// `--touch-script FILE`; the rest is kept in `rest`. argv[0] is skipped.
[[nodiscard]] AppOptionsResult parseAppOptions(int argc, const char* const* argv);
[[nodiscard]] AppOptionsResult parseAppOptions(const std::vector<std::string>& args);

}  // namespace engine
