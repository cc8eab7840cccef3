#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

/// One flag of a program's own, parsed along with the engine's (see `ProgramDescription`).
struct ProgramFlag {
    std::string name;       ///< as typed, e.g. "--data"
    std::string valueName;  ///< the value's name in the help, e.g. "DIR"; empty for a flag without a value
    std::string help;       ///< one line for the help text
};

/// What a program tells the shared command-line reader about itself.
struct ProgramDescription {
    std::string name;     ///< e.g. "engine-demo"
    std::string summary;  ///< one line saying what the program does
    std::vector<ProgramFlag> flags;
    /// Whether the engine's window and automation flags apply (false for programs without a
    /// frame loop, such as benchmarks and build tools: they get only their flags and --help).
    bool engineFlags = true;
    /// Printed after the flags in the help (lines ending in '\n'); may be empty.
    std::string notes;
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
    /// Arguments the engine does not know, in order, for the program's own parsing (only
    /// when parsed without a `ProgramDescription`; with one, unknown arguments are refused).
    std::vector<std::string> rest;
    /// `--help` or `-h` was given.
    bool helpRequested = false;
    /// The program's own flags as given, in order: name and value (empty for a plain flag).
    std::vector<std::pair<std::string, std::string>> programFlags;

    /// Whether the program's flag `name` was given.
    [[nodiscard]] bool has(std::string_view name) const;
    /// The value of the last `name` given, if any.
    [[nodiscard]] std::optional<std::string> value(std::string_view name) const;
    /// Every value given for `name`, in order (for repeatable flags).
    [[nodiscard]] std::vector<std::string> values(std::string_view name) const;
};

/// The parsed options, or an error message naming the bad argument.
struct AppOptionsResult {
    std::optional<AppOptions> options;
    std::string error;
};

/// Reads `--headless`, `--fullscreen`, `--window WxH` (each side 1 to 16384), `--frames N`,
/// `--screenshot FRAME:FILE.png` (repeatable; FRAME must be below N when `--frames` is given)
/// and `--touch-script FILE`; the rest is kept in `rest`. argv[0] is skipped.
[[nodiscard]] AppOptionsResult parseAppOptions(int argc, const char* const* argv);
[[nodiscard]] AppOptionsResult parseAppOptions(const std::vector<std::string>& args);

/// Reads the engine's flags (when `program.engineFlags`), the program's own and `--help`.
/// An unknown argument, a flag without its value or a bad value is an error naming it.
[[nodiscard]] AppOptionsResult parseAppOptions(const std::vector<std::string>& args, const ProgramDescription& program);

/// The help text: usage, summary, then every flag with its line, the engine's first.
[[nodiscard]] std::string helpText(const ProgramDescription& program);

/// What `readCommandLine` decided.
struct CommandLine {
    std::optional<AppOptions> options;  ///< set when the program should run with them
    int exitCode = 0;                   ///< what `main` returns when `options` is empty
};

/// The whole command-line handling of a program's `main`: parses `argv` for `program`; for
/// `--help` prints the help on standard output (exit code 0); for a mistake prints one line
/// on standard error naming it, with a pointer to `--help` (exit code 2). Also refuses a
/// screenshot whose folder does not exist.
[[nodiscard]] CommandLine readCommandLine(int argc, const char* const* argv, const ProgramDescription& program);

/// For a program's own checks of its values: prints `error` as `readCommandLine` does and
/// returns 2, the exit code for a mistake on the command line.
int refuseCommandLine(const ProgramDescription& program, const std::string& error);

/// A whole number from 1 to 2^31 - 1 written in decimal digits only, or nullopt.
[[nodiscard]] std::optional<int> parsePositiveWhole(std::string_view text);

}  // namespace engine
