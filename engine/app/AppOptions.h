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

/// A window size in window units.
struct WindowSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

/// The options every program of the engine understands.
struct AppOptions {
    bool headless = false;
    /// `--fullscreen`: the window covers the desktop (ignored when headless).
    bool fullscreen = false;
    /// `--window WxH`: the window's size (the backend's default when empty).
    std::optional<WindowSize> window;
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

/// Reads `--headless`, `--fullscreen`, `--window WxH` (each side 1 to 16384), `--frames N`,
/// `--screenshot FRAME:FILE.png` (repeatable) and `--touch-script FILE`; the rest is kept in
/// `rest`. argv[0] is skipped.
[[nodiscard]] AppOptionsResult parseAppOptions(int argc, const char* const* argv);
[[nodiscard]] AppOptionsResult parseAppOptions(const std::vector<std::string>& args);

}  // namespace engine
