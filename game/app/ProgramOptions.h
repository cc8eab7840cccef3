#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/net/ServerSettings.h"

namespace petalia {

/// A state dump wanted after frame `frame`.
struct DumpRequest {
    int frame = 0;
    std::string path;

    friend bool operator==(const DumpRequest&, const DumpRequest&) = default;
};

/// The game's own flags, read from what the engine's options left over.
struct ProgramOptions {
    bool help = false;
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
};

struct ProgramOptionsResult {
    std::optional<ProgramOptions> options;
    /// Names the flag or value at fault when `options` is empty.
    std::string error;
};

/// Parses the game's flags. `--help` anywhere wins; an unknown flag, a missing value or a bad
/// value is an error naming it.
[[nodiscard]] ProgramOptionsResult parseProgramOptions(const std::vector<std::string>& args);

/// The text of `--help`: the engine's flags and the game's.
[[nodiscard]] std::string programHelp();

}  // namespace petalia
