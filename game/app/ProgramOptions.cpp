#include "game/app/ProgramOptions.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/Locale.h"

namespace petalia {

namespace {

template <class Number>
std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<DumpRequest> dumpRequest(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 == text.size()) return std::nullopt;
    const auto frame = wholeNumber<int>(text.substr(0, colon));
    if (!frame || *frame < 0) return std::nullopt;
    return DumpRequest{*frame, std::string(text.substr(colon + 1))};
}

std::optional<FocusLoss> focusLoss(std::string_view text) {
    const std::size_t colon = text.find(':');
    const auto frame = wholeNumber<int>(text.substr(0, colon));
    if (!frame || *frame < 0) return std::nullopt;
    if (colon == std::string_view::npos) return FocusLoss{*frame};
    const auto frames = wholeNumber<int>(text.substr(colon + 1));
    if (!frames || *frames < 1) return std::nullopt;
    return FocusLoss{*frame, *frames};
}

ProgramOptionsResult failure(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ProgramOptionsResult parseProgramOptions(const std::vector<std::string>& args) {
    ProgramOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (isServerFlag(flag)) {
            if (i + 1 >= args.size()) return failure(flag + " needs a value");
            if (auto error = setServerFlag(options.server, flag, args[++i])) return failure(*error);
            continue;
        }
        const bool takesValue = flag == "--data-dir" || flag == "--assets" || flag == "--seed" ||
                                flag == "--locale" || flag == "--dump-state" || flag == "--back-key" ||
                                flag == "--focus-loss" || flag == "--autoplay";
        if (!takesValue) return failure("unknown option " + flag);
        if (i + 1 >= args.size()) return failure(flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--data-dir" || flag == "--assets") {
            if (value.empty()) return failure(flag + " needs a folder");
            (flag == "--data-dir" ? options.dataDir : options.assetDir) = value;
        } else if (flag == "--seed") {
            options.seed = wholeNumber<std::uint64_t>(value);
            if (!options.seed) return failure("--seed needs a whole number, not " + value);
        } else if (flag == "--locale") {
            if (!engine::localeFromPosix(value)) return failure("--locale needs a name such as ko-KR, not " + value);
            options.locale = *engine::localeFromPosix(value);
        } else if (flag == "--back-key") {
            const auto frame = wholeNumber<int>(value);
            if (!frame || *frame < 0) return failure("--back-key needs a frame number, not " + value);
            options.backKeys.push_back(*frame);
        } else if (flag == "--focus-loss") {
            const auto loss = focusLoss(value);
            if (!loss) return failure("--focus-loss needs FRAME or FRAME:FRAMES, not " + value);
            options.focusLosses.push_back(*loss);
        } else if (flag == "--autoplay") {
            options.autoplayDays = engine::parsePositiveWhole(value);
            if (!options.autoplayDays) return failure("--autoplay needs a number of days, not " + value);
        } else {
            const auto request = dumpRequest(value);
            if (!request) return failure("--dump-state needs FRAME:FILE, not " + value);
            options.dumps.push_back(*request);
        }
    }
    return {options, {}};
}

ProgramOptionsResult parseProgramOptions(const engine::AppOptions& options) {
    std::vector<std::string> args;
    for (const auto& [name, value] : options.programFlags) {
        args.push_back(name);
        args.push_back(value);
    }
    return parseProgramOptions(args);
}

const engine::ProgramDescription& programDescription() {
    static const engine::ProgramDescription program{
        "petalia",
        "Petalia, the flower-shop game.",
        {
            {"--data-dir", "DIR", "private storage: consent marker, identity and sound options files, the own server's database"},
            {"--assets", "DIR", "the generated assets (default: assets beside the program's bin/ folder)"},
            {"--seed", "N", "make every random draw of the game reproducible"},
            {"--locale", "NAME", "the locale instead of the environment's (ko-KR shows Korean, any other English)"},
            {"--dump-state", "FRAME:FILE", "write the observable state as JSON after that frame (repeatable)"},
            {"--back-key", "FRAME", "press the back key (Escape) after that frame (repeatable)"},
            {"--focus-loss", "FRAME[:FRAMES]",
             "send the game to the background after that frame, back FRAMES later (default 30; repeatable)"},
            {"--autoplay", "DAYS", "play that many whole days by itself, print a line per day, then quit"},
            {"--portal", "URL", "the game portal server; without it and --data the game runs its own server"},
            {"--data", "URL", "the game data server (the player's progress)"},
            {"--scenario", "FILE", "level, exp, gold, ruby, item, flower and volume1..3 for the own server's player"},
        },
        true,
        "The settings file $XDG_CONFIG_HOME/petalia/settings.json may name the portal, data and store\n"
        "addresses; the flags come first.\n",
    };
    return program;
}

}  // namespace petalia
