#include "game/net/ServerSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"

namespace petalia {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMostSettingsBytes = 64 * 1024;

ServerAddresses& addressesOfRun() {
    static ServerAddresses addresses{"", "", kDefaultStoreUrl};
    return addresses;
}

// Line and column (both from 1) of the byte at 1-based position `byte`.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t byte) {
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const std::string_view before = text.substr(0, end);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? end + 1 : end - lastBreak;
    return {line, column};
}

}  // namespace

bool isServerFlag(std::string_view flag) { return flag == "--portal" || flag == "--data" || flag == "--scenario"; }

std::optional<std::string> setServerFlag(ServerFlags& flags, std::string_view flag, std::string_view value) {
    if (flag == "--scenario") {
        if (value.empty()) return std::string("--scenario needs a file");
        flags.scenario = value;
        return std::nullopt;
    }
    if (flag != "--portal" && flag != "--data") return "unknown option " + std::string(flag);
    const std::string address = normalisedAddress(value);
    if (address.empty()) return std::string(flag) + " needs an http or https address, not " + std::string(value);
    (flag == "--portal" ? flags.portal : flags.data) = address;
    return std::nullopt;
}

std::string serverFlagsHelp() {
    return "  --portal URL              the game portal server (version check, more games);\n"
           "                            without it and --data the game runs its own server\n"
           "  --data URL                the game data server (the player's progress)\n"
           "  --scenario FILE           a JSON file of level, exp, gold, ruby, item, flower and\n"
           "                            volume1..3 that the game's own server gives the player\n";
}

std::optional<std::filesystem::path> settingsFilePath(const engine::EnvironmentLookup& env) {
    if (const auto config = env("XDG_CONFIG_HOME"); config && std::filesystem::path(*config).is_absolute()) {
        return std::filesystem::path(*config) / "petalia" / "settings.json";
    }
    if (const auto home = env("HOME"); home && std::filesystem::path(*home).is_absolute()) {
        return std::filesystem::path(*home) / ".config" / "petalia" / "settings.json";
    }
    return std::nullopt;
}

std::string normalisedAddress(std::string_view url) {
    if (!engine::isHttpUrl(url)) return {};
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    // Nothing but the scheme left ("http://").
    if (url.find("://") + 3 >= url.size()) return {};
    return std::string(url);
}

SettingsRead parseSettingsText(std::string_view text, const std::string& fileName) {
    SettingsRead read;
    const auto problem = [&](const std::string& what) { read.problems.push_back("settings file " + fileName + ": " + what); };
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::parse_error& error) {
        const auto [line, column] = lineAndColumn(text, error.byte);
        read.problems.push_back("settings file " + fileName + ", line " + std::to_string(line) + ", column " +
                                std::to_string(column) + ": not valid JSON; the built-in server addresses are used");
        return read;
    } catch (const Json::exception&) {
        problem("holds a number too large to read; the built-in server addresses are used");
        return read;
    }
    if (!parsed.is_object()) {
        problem("not a JSON object; the built-in server addresses are used");
        return read;
    }
    for (const auto& [key, value] : parsed.items()) {
        std::string* target = key == "portal" ? &read.addresses.portal
                              : key == "data" ? &read.addresses.data
                              : key == "store" ? &read.addresses.store
                                               : nullptr;
        if (target == nullptr) {
            problem("unknown member \"" + key + "\" left out (known: portal, data, store)");
            continue;
        }
        const std::string address = value.is_string() ? normalisedAddress(value.get<std::string>()) : std::string();
        if (address.empty()) {
            problem("\"" + key + "\" must be an http or https address; left out");
            continue;
        }
        *target = address;
    }
    return read;
}

SettingsRead readSettingsFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) {
        std::ostringstream bytes;
        bytes << in.rdbuf();
        text = bytes.str();
    }
    if (!in || text.size() > kMostSettingsBytes) {
        SettingsRead read;
        read.problems.push_back("settings file " + file.string() + ": cannot be read (or larger than 64 KiB); "
                                "the built-in server addresses are used");
        return read;
    }
    return parseSettingsText(text, file.string());
}

ServerAddresses resolveAddresses(const SettingsRead& settings, const ServerFlags& flags) {
    ServerAddresses addresses = settings.addresses;
    if (!flags.portal.empty()) addresses.portal = flags.portal;
    if (!flags.data.empty()) addresses.data = flags.data;
    return addresses;
}

void setRunAddresses(const ServerAddresses& addresses) { addressesOfRun() = addresses; }

const ServerAddresses& runAddresses() { return addressesOfRun(); }

}  // namespace petalia
