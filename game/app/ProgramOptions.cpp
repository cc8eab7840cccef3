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

ProgramOptionsResult failure(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ProgramOptionsResult parseProgramOptions(const std::vector<std::string>& args) {
    ProgramOptions options;
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end()) {
        options.help = true;
        return {options, {}};
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (isServerFlag(flag)) {
            if (i + 1 >= args.size()) return failure(flag + " needs a value");
            if (auto error = setServerFlag(options.server, flag, args[++i])) return failure(*error);
            continue;
        }
        const bool takesValue = flag == "--data-dir" || flag == "--assets" || flag == "--seed" ||
                                flag == "--locale" || flag == "--dump-state" || flag == "--back-key";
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
        } else {
            const auto request = dumpRequest(value);
            if (!request) return failure("--dump-state needs FRAME:FILE, not " + value);
            options.dumps.push_back(*request);
        }
    }
    return {options, {}};
}

std::string programHelp() {
    return std::string("usage: petalia [options]\n"
           "\n"
           "  --help                    this list\n"
           "  --headless                no window to see; virtual time, frames back to back\n"
           "  --window WxH              the window's size in pixels (default 800x480)\n"
           "  --fullscreen              cover the desktop\n"
           "  --frames N                quit after N frames\n"
           "  --screenshot FRAME:FILE   save a PNG of the window after that frame (repeatable)\n"
           "  --touch-script FILE       play touches: one 'frame phase x y' a line, stage points\n"
           "  --data-dir DIR            private storage: consent marker, identity and sound\n"
           "                            options files, the embedded server's database\n"
           "  --assets DIR              the generated assets (default: assets beside bin/)\n"
           "  --seed N                  make every random draw of the game reproducible\n"
           "  --locale NAME             the language's locale instead of the environment's\n"
           "                            (ko-KR shows Korean, anything else English)\n"
           "  --dump-state FRAME:FILE   write the observable state as JSON after that frame\n"
           "                            (repeatable)\n"
           "  --back-key FRAME          press the back key (Escape) after that frame (repeatable)\n") +
           serverFlagsHelp();
}

}  // namespace petalia
