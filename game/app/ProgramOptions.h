#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "game/net/ServerSettings.h"

namespace petalia {

/// A state dump wanted after frame `frame`.
struct DumpRequest {
    int frame = 0;
    std::string path;

    friend bool operator==(const DumpRequest&, const DumpRequest&) = default;
};

/// The application sent to the background after frame `frame` and brought back `frames` later.
struct FocusLoss {
    /// How long the game stays in the background when the flag names no length.
    static constexpr int DEFAULT_FRAMES = 30;
    int frame = 0;
    int frames = DEFAULT_FRAMES;

    friend bool operator==(const FocusLoss&, const FocusLoss&) = default;
};

/// The game's own flags, read after the engine's shared reader has taken the command line.
struct ProgramOptions {
    /// `--data-dir DIR`: the private storage folder; empty: the platform's own.
    std::filesystem::path dataDir;
    /// `--assets DIR`: the generated assets; empty: `assets` beside the program's folder.
    std::filesystem::path assetDir;
    /// `--seed N`: every random draw of the game reproducible.
    std::optional<std::uint64_t> seed;
    /// `--locale NAME`: replaces the environment's locale ("ko-KR", "en-US", "ko_KR.UTF-8").
    std::optional<std::string> locale;
    std::vector<DumpRequest> dumps;
    /// `--portal URL`, `--data URL`: the servers, over the settings file's.
    ServerFlags server;
    /// `--back-key FRAME`: the back key is pressed after that frame (repeatable).
    std::vector<int> backKeys;
    /// `--focus-loss FRAME[:FRAMES]`: the window loses the focus after FRAME and gets it back
    /// FRAMES later (repeatable).
    std::vector<FocusLoss> focusLosses;
    /// `--autoplay DAYS`: the auto-player plays that many whole days, then the program quits.
    std::optional<int> autoplayDays;
};

struct ProgramOptionsResult {
    std::optional<ProgramOptions> options;
    /// Names the flag or value at fault when `options` is empty.
    std::string error;
};

/// What petalia tells the command-line reader: its name, summary and own flags (its help).
[[nodiscard]] const engine::ProgramDescription& programDescription();

/// Reads the game's flags from a list of flag names each followed by its value (as the engine's
/// reader hands them over). An unknown flag, a missing value or a bad value is an error naming it.
[[nodiscard]] ProgramOptionsResult parseProgramOptions(const std::vector<std::string>& args);
/// The same from the engine's parsed options.
[[nodiscard]] ProgramOptionsResult parseProgramOptions(const engine::AppOptions& options);

}  // namespace petalia
