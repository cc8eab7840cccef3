#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Storage.h"
#include "game/net/ConnectMgr.h"

namespace petalia {

/// This application's store page, when the settings name none.
inline constexpr const char* kDefaultStoreUrl = "https://play.google.com/store/apps/details?id=air.com.kesto.Petalia";

/// The server flags of the command line; empty texts for flags not given.
struct ServerFlags {
    std::string portal;    ///< --portal URL
    std::string data;      ///< --data URL
    std::string scenario;  ///< --scenario FILE
};

/// True for "--portal", "--data" and "--scenario" (each takes a value).
[[nodiscard]] bool isServerFlag(std::string_view flag);
/// Stores a server flag's value; the error naming the flag and the value when it is not
/// usable (an address that is not http or https, an empty file name).
[[nodiscard]] std::optional<std::string> setServerFlag(ServerFlags& flags, std::string_view flag, std::string_view value);
/// The lines --help shows for the server flags.
[[nodiscard]] std::string serverFlagsHelp();

/// What the settings file gave: the addresses it names ("" where it names none) and the
/// problems found, each a line naming the file (and the line and column where it does not parse).
struct SettingsRead {
    ServerAddresses addresses{"", "", kDefaultStoreUrl};
    std::vector<std::string> problems;
};

/// $XDG_CONFIG_HOME/petalia/settings.json when that is an absolute path, else
/// $HOME/.config/petalia/settings.json; empty when neither variable is usable.
[[nodiscard]] std::optional<std::filesystem::path> settingsFilePath(const engine::EnvironmentLookup& env);
/// Parses the settings file's text: an object with the optional members "portal", "data" and
/// "store" (http or https addresses). Text that does not parse gives the defaults and one problem.
[[nodiscard]] SettingsRead parseSettingsText(std::string_view text, const std::string& fileName);
/// Reads the settings file; a missing file gives the defaults with no problem.
[[nodiscard]] SettingsRead readSettingsFile(const std::filesystem::path& file);
/// The addresses for this run: each flag over the file's value.
[[nodiscard]] ServerAddresses resolveAddresses(const SettingsRead& settings, const ServerFlags& flags);

/// An address as the game uses it: http or https, without the trailing "/"; empty when unusable.
[[nodiscard]] std::string normalisedAddress(std::string_view url);

/// The addresses the online client uses in this run, set by the program before the game starts.
void setRunAddresses(const ServerAddresses& addresses);
[[nodiscard]] const ServerAddresses& runAddresses();

}  // namespace petalia
