#include "engine/app/AppOptions.h"

#include <charconv>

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
}  // namespace

AppOptionsResult parseAppOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr) {
            args.emplace_back(argv[i]);
        }
    }
    return parseAppOptions(args);
}

AppOptionsResult parseAppOptions(const std::vector<std::string>& args) {
    AppOptionsResult result;
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--headless") {
            options.headless = true;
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
        } else {
            options.rest.push_back(arg);
        }
    }
    result.options = std::move(options);
    return result;
}

}  // namespace engine
