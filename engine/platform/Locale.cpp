#include "engine/platform/Locale.h"

#include <algorithm>

namespace engine {
namespace {

bool isAsciiLetters(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

std::string withCase(std::string_view text, bool upper) {
    std::string out(text);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::optional<std::string> localeFromParts(std::string_view language, std::string_view region) {
    if (!isAsciiLetters(language) || language.size() > 8) return std::nullopt;
    std::string name = withCase(language, false);
    if (isAsciiLetters(region) && region.size() <= 3) name += "-" + withCase(region, true);
    return name;
}

std::optional<std::string> localeFromPosix(std::string_view posixName) {
    // Drop the code set and the modifier: "ko_KR.UTF-8@euro" -> "ko_KR".
    const std::string_view base = posixName.substr(0, posixName.find_first_of(".@"));
    if (base == "C" || base == "POSIX") return std::nullopt;
    const std::size_t separator = base.find_first_of("_-");
    if (separator == std::string_view::npos) return localeFromParts(base, {});
    const std::string_view region = base.substr(separator + 1);
    if (!isAsciiLetters(region)) return std::nullopt;
    return localeFromParts(base.substr(0, separator), region);
}

std::optional<std::string> localeFromEnvironment(const EnvironmentLookup& env) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = env(variable);
        if (!value || value->empty()) continue;
        // A set but unusable value ("C") still decides, as the C library's own lookup does.
        return localeFromPosix(*value);
    }
    return std::nullopt;
}

}  // namespace engine
