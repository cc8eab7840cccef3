#pragma once
// The game's own server: with no server address configured the game runs the reference server
// in-process, on a loopback port, with its database in the game's data folder. Built as a
// target of its own (petalia::embedded) so that the game library never depends on the server.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Storage.h"
#include "game/net/ServerSettings.h"

namespace petalia::server {
class Server;
}

namespace petalia {

/// The reference server running for one game: 127.0.0.1 on a free port, the SQLite file
/// "server/petalia.db" and the pictures under "server/" in the data folder, and the operator
/// settings "server/settings.json" when that file exists. Days are credited without the shared
/// server's pace (`rewards.min_day_seconds` 0) unless that file sets one. A lock on
/// "server/petalia.lock" keeps a second game on the same folder from opening the same database.
/// Stops on destruction.
class EmbeddedServer {
public:
    static constexpr const char* FOLDER = "server";
    static constexpr const char* DATABASE_FILE = "petalia.db";
    static constexpr const char* LOCK_FILE = "petalia.lock";
    static constexpr const char* SETTINGS_FILE = "settings.json";

    struct Started;
    /// Takes the folder's lock, applies the scenario (when given) to the player of `custno` or
    /// of `deviceId`, and starts the server. The server's random numbers (customer numbers,
    /// adoption and strengthening draws) start from `seed` when one is given. The error says why
    /// it could not start.
    [[nodiscard]] static Started start(const std::filesystem::path& dataFolder, const std::string& custno,
                                       const std::string& deviceId, const std::filesystem::path& scenarioFile,
                                       std::optional<std::uint64_t> seed = {});

    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    /// "http://127.0.0.1:PORT".
    [[nodiscard]] const std::string& address() const { return _address; }
    /// Stops the server and releases the lock; idempotent.
    void stop();

private:
    EmbeddedServer();

    std::unique_ptr<server::Server> _server;
    int _lockFd = -1;
    std::string _address;
};

struct EmbeddedServer::Started {
    std::unique_ptr<EmbeddedServer> server;
    std::string error;
    /// The scenario file was at fault (not the folder or the server).
    bool badScenario = false;
};

/// How the game reaches its servers for this run.
struct OnlineStart {
    /// The game's own server, when no address names another one.
    std::unique_ptr<EmbeddedServer> server;
    ServerAddresses addresses;
    /// Lines for standard error: settings-file problems.
    std::vector<std::string> notes;
    /// Why the game cannot start ("" when it can), and the exit code for it: 2 for bad input
    /// (a scenario file, a scenario with outside servers), 1 for a folder in use or a server
    /// that did not start.
    std::string error;
    int exitCode = 0;
};

/// Reads the settings file, puts the flags over it and, when the portal or the data address is
/// still missing, starts the game's own server for it (the scenario is applied first; it needs
/// the game's own server for both). Sets runAddresses() for the online client.
/// `storage` is the game's private folder: its identity file names the player of the scenario.
/// `seed` (the run's --seed) seeds the game's own server, so that a seeded run repeats itself.
[[nodiscard]] OnlineStart startOnline(const ServerFlags& flags, const engine::FileStorage& storage,
                                      const std::string& deviceId, std::optional<std::uint64_t> seed,
                                      const engine::EnvironmentLookup& env = engine::processEnvironment);

/// Checks a scenario file without starting anything; the error names the file and what is wrong.
[[nodiscard]] std::optional<std::string> checkScenarioFile(const std::filesystem::path& file);

}  // namespace petalia
