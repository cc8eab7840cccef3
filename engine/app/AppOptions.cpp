#include "engine/app/AppOptions.h"

#include <charconv>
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
        } else {
            options.rest.push_back(arg);
        }
    }
    result.options = std::move(options);
    return result;
}

}  // namespace engine
