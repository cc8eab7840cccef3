#include "engine/app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace engine {

namespace {
std::optional<int> parseWhole(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

constexpr int kMaxWindowSide = 16384;

/// "WxH" with both sides from 1 to kMaxWindowSide.
std::optional<WindowSize> parseWindowSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = parseWhole(text.substr(0, cross));
    const std::optional<int> height = parseWhole(text.substr(cross + 1));
    const auto fits = [](std::optional<int> side) { return side && *side >= 1 && *side <= kMaxWindowSide; };
    if (!fits(width) || !fits(height)) {
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

struct EngineFlag {
    const char* name;
    const char* valueName;
    const char* help;
};

constexpr EngineFlag kEngineFlags[] = {
    {"--headless", "", "no window to see: SDL's dummy video and audio drivers, virtual time (1/30 s a frame)"},
    {"--frames", "N", "run N frames (numbered 0 to N-1), then quit"},
    {"--screenshot", "FRAME:FILE.png", "save the picture after frame FRAME is drawn (repeatable)"},
    {"--touch-script", "FILE", "play touches from FILE, one 'frame phase x y' a line, in stage points"},
    {"--window", "WxH", "the window's size (default 800x480; the stage is stretched over it)"},
    {"--fullscreen", "", "cover the desktop (ignored with --headless)"},
};

const ProgramFlag* findFlag(const ProgramDescription& program, std::string_view name) {
    for (const ProgramFlag& flag : program.flags) {
        if (flag.name == name) return &flag;
    }
    return nullptr;
}

/// Takes `args[i]` (and its value) as one of the program's flags; false with `error` set
/// when it is none of them or lacks its value.
bool takeProgramFlag(const std::vector<std::string>& args, std::size_t& i, const ProgramDescription& program,
                     AppOptions& options, std::string& error) {
    const std::string& arg = args[i];
    const ProgramFlag* flag = findFlag(program, arg);
    if (flag == nullptr) {
        error = arg.starts_with("-") ? "unknown option " + arg : "unexpected argument '" + arg + "'";
        return false;
    }
    if (flag->valueName.empty()) {
        options.programFlags.emplace_back(arg, std::string());
        return true;
    }
    if (i + 1 >= args.size()) {
        error = arg + " needs " + flag->valueName;
        return false;
    }
    options.programFlags.emplace_back(arg, args[++i]);
    return true;
}

/// Parses the engine's flags; with `program`, its flags too and unknown arguments are errors.
AppOptionsResult parse(const std::vector<std::string>& args, const ProgramDescription* program) {
    AppOptionsResult result;
    AppOptions options;
    const bool engineFlags = program == nullptr || program->engineFlags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (program != nullptr && (arg == "--help" || arg == "-h")) {
            options.helpRequested = true;
        } else if (!engineFlags) {
            if (!takeProgramFlag(args, i, *program, options, result.error)) return result;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--window") {
            const std::optional<WindowSize> size = hasValue ? parseWindowSize(args[i + 1]) : std::nullopt;
            if (!size) {
                result.error = "--window needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide);
                return result;
            }
            options.window = size;
            ++i;
        } else if (arg == "--frames") {
            const std::optional<int> frames = hasValue ? parseWhole(args[i + 1]) : std::nullopt;
            if (!frames || *frames == 0) {
                result.error = "--frames needs a positive whole number";
                return result;
            }
            options.frames = *frames;
            ++i;
        } else if (arg == "--screenshot") {
            const std::string value = hasValue ? args[i + 1] : std::string();
            const std::size_t colon = value.find(':');
            const std::optional<int> frame =
                colon == std::string::npos ? std::nullopt : parseWhole(std::string_view(value).substr(0, colon));
            if (!frame || colon + 1 >= value.size()) {
                result.error = "--screenshot needs FRAME:FILE.png, got '" + value + "'";
                return result;
            }
            options.screenshots.push_back({*frame, value.substr(colon + 1)});
            ++i;
        } else if (arg == "--touch-script") {
            if (!hasValue || args[i + 1].empty()) {
                result.error = "--touch-script needs a file";
                return result;
            }
            options.touchScriptPath = args[i + 1];
            ++i;
        } else if (program == nullptr) {
            options.rest.push_back(arg);
        } else if (!takeProgramFlag(args, i, *program, options, result.error)) {
            return result;
        }
    }
    if (options.frames) {
        for (const ScreenshotRequest& shot : options.screenshots) {
            if (shot.frame >= *options.frames) {
                result.error = "--screenshot " + std::to_string(shot.frame) + ":" + shot.path +
                               " is past the last frame (--frames " + std::to_string(*options.frames) +
                               " runs frames 0 to " + std::to_string(*options.frames - 1) + ")";
                return result;
            }
        }
    }
    result.options = std::move(options);
    return result;
}

std::vector<std::string> argumentsOf(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr) args.emplace_back(argv[i]);
    }
    return args;
}

}  // namespace

bool AppOptions::has(std::string_view name) const {
    return std::any_of(programFlags.begin(), programFlags.end(), [name](const auto& given) { return given.first == name; });
}

std::optional<std::string> AppOptions::value(std::string_view name) const {
    for (auto it = programFlags.rbegin(); it != programFlags.rend(); ++it) {
        if (it->first == name) return it->second;
    }
    return std::nullopt;
}

std::vector<std::string> AppOptions::values(std::string_view name) const {
    std::vector<std::string> found;
    for (const auto& [flag, given] : programFlags) {
        if (flag == name) found.push_back(given);
    }
    return found;
}

AppOptionsResult parseAppOptions(int argc, const char* const* argv) {
    return parse(argumentsOf(argc, argv), nullptr);
}

AppOptionsResult parseAppOptions(const std::vector<std::string>& args) {
    return parse(args, nullptr);
}

AppOptionsResult parseAppOptions(const std::vector<std::string>& args, const ProgramDescription& program) {
    return parse(args, &program);
}

std::string helpText(const ProgramDescription& program) {
    std::vector<std::pair<std::string, std::string>> lines;
    if (program.engineFlags) {
        for (const EngineFlag& flag : kEngineFlags) {
            lines.emplace_back(std::string(flag.name) + (*flag.valueName != '\0' ? std::string(" ") + flag.valueName : ""), flag.help);
        }
    }
    for (const ProgramFlag& flag : program.flags) {
        lines.emplace_back(flag.name + (flag.valueName.empty() ? "" : " " + flag.valueName), flag.help);
    }
    lines.emplace_back("-h, --help", "show this help and exit");
    std::size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.first.size());
    std::string text = "Usage: " + program.name + " [options]\n";
    if (!program.summary.empty()) text += program.summary + "\n";
    text += "\nOptions:\n";
    for (const auto& [flag, help] : lines) {
        text += "  " + flag + std::string(width - flag.size() + 2, ' ') + help + "\n";
    }
    if (!program.notes.empty()) text += "\n" + program.notes;
    return text;
}

int refuseCommandLine(const ProgramDescription& program, const std::string& error) {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", program.name.c_str(), error.c_str(),
                 program.name.c_str());
    return 2;
}

std::optional<int> parsePositiveWhole(std::string_view text) {
    const std::optional<int> value = parseWhole(text);
    return value && *value > 0 ? value : std::nullopt;
}

CommandLine readCommandLine(int argc, const char* const* argv, const ProgramDescription& program) {
    CommandLine outcome;
    AppOptionsResult parsed = parseAppOptions(argumentsOf(argc, argv), program);
    const auto refuse = [&](const std::string& error) {
        outcome.exitCode = refuseCommandLine(program, error);
        return outcome;
    };
    if (!parsed.options) return refuse(parsed.error);
    if (parsed.options->helpRequested) {
        std::fputs(helpText(program).c_str(), stdout);
        return outcome;
    }
    for (const ScreenshotRequest& shot : parsed.options->screenshots) {
        const std::filesystem::path folder = std::filesystem::path(shot.path).parent_path();
        std::error_code error;
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
            return refuse("--screenshot " + shot.path + ": the folder " + folder.string() + " does not exist");
        }
    }
    outcome.options = std::move(parsed.options);
    return outcome;
}

}  // namespace engine
