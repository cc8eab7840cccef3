#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Other applications as the Linux desktop knows them: an application whose package name is
/// NAME is installed when a desktop entry NAME.desktop lies in the applications folder of one of
/// the XDG data folders ($XDG_DATA_HOME, else ~/.local/share; then $XDG_DATA_DIRS, else
/// /usr/local/share:/usr/share). Package names are letters, digits, '.', '_' and '-' only, so
/// that none can reach outside those folders.
class DesktopApps {
public:
    using Lookup = std::function<std::optional<std::string>(std::string_view name)>;
    /// `environment` answers environment variables (the process's by default).
    explicit DesktopApps(Lookup environment = {});

    [[nodiscard]] static bool isPackageName(std::string_view name);
    /// The desktop entry of `package`, the first found in the folders' order.
    [[nodiscard]] std::optional<std::filesystem::path> entryOf(std::string_view package) const;
    [[nodiscard]] bool isInstalled(std::string_view package) const { return entryOf(package).has_value(); }
    /// The program and arguments of the entry's Exec line, without its field codes (%f, %U...);
    /// empty when there is none.
    [[nodiscard]] std::vector<std::string> commandOf(std::string_view package) const;
    /// Whether a process of this user runs the entry's program (by its file name).
    [[nodiscard]] bool isRunning(std::string_view package) const;
    /// Starts the entry's program as the desktop does, without a shell; true when it started.
    bool start(std::string_view package) const;

    /// The Exec value split into words as the desktop entry format quotes them.
    [[nodiscard]] static std::vector<std::string> execWords(std::string_view exec);

private:
    [[nodiscard]] std::vector<std::filesystem::path> dataFolders() const;
    Lookup _environment;
};

}  // namespace engine
