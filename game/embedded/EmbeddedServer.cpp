#include "game/embedded/EmbeddedServer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

#include "game/net/IdentityFiles.h"
#include "server/Scenario.h"
#include "server/Server.h"
#include "server/Settings.h"

namespace petalia {
namespace {

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The pid the lock file names, for the message; empty when it names none.
std::string lockHolder(int fd) {
    char text[32] = {};
    // Reads at most 31 bytes from offset 0. The trailing newline is trimmed below, so a file
    // holding "4242\n" yields "4242".
    const ssize_t read = pread(fd, text, sizeof text - 1, 0);
    if (read <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(read));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

}  // namespace

EmbeddedServer::EmbeddedServer() : _server(std::make_unique<server::Server>()) {}

EmbeddedServer::~EmbeddedServer() { stop(); }

// The server stops before the lock is released, so another game cannot take the folder while this
// one still has the database in use. Setting `_lockFd` to -1 makes a second call skip the unlock
// and close.
void EmbeddedServer::stop() {
    if (_server) _server->stop();
    if (_lockFd >= 0) {
        flock(_lockFd, LOCK_UN);
        close(_lockFd);
        _lockFd = -1;
    }
}

EmbeddedServer::Started EmbeddedServer::start(const std::filesystem::path& dataFolder, const std::string& custno,
                                              const std::string& deviceId, const std::filesystem::path& scenarioFile,
                                              std::optional<std::uint64_t> seed) {
    Started started;
    const std::filesystem::path folder = dataFolder / FOLDER;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        started.error = "cannot make the server folder " + folder.string() + ": " + made.message();
        return started;
    }

    std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer());
    const std::filesystem::path lockPath = folder / LOCK_FILE;
    embedded->_lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (embedded->_lockFd < 0) {
        started.error = "cannot open the lock file " + lockPath.string() + ": " + std::strerror(errno);
        return started;
    }
    if (flock(embedded->_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const std::string holder = lockHolder(embedded->_lockFd);
        started.error = "the data folder " + dataFolder.string() + " is in use by another Petalia game" +
                        (holder.empty() ? std::string() : " (process " + holder + ")") +
                        "; close that game, or give this one another folder with --data-dir";
        close(embedded->_lockFd);
        embedded->_lockFd = -1;
        return started;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(embedded->_lockFd, 0) != 0 || pwrite(embedded->_lockFd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the pid; only the message of a second game loses it.
    }

    server::ServerOptions options;
    options.database = "sqlite:" + (folder / DATABASE_FILE).string();
    options.dataDir = folder;
    options.seed = seed;
    // The day pace keeps players of a shared server from crediting days faster than they are
    // played; here the player owns the database, and a headless or auto-played day is over in
    // about a second of real time, so every day is credited unless the settings file says more.
    options.defaultRewards.minDaySeconds = 0;
    const std::filesystem::path settings = folder / SETTINGS_FILE;
    std::error_code missing;
    if (std::filesystem::exists(settings, missing)) options.settingsFile = settings.string();

    try {
        if (!scenarioFile.empty()) {
            std::string error;
            const auto scenario = server::loadScenarioFile(scenarioFile, error);
            if (!scenario) {
                started.error = error;
                started.badScenario = true;
                return started;
            }
            server::StartingValues start;
            if (!options.settingsFile.empty()) {
                const auto operatorSettings = server::loadSettingsFile(options.settingsFile, 0, error);
                if (operatorSettings) start = operatorSettings->start;
            }
            // The server keeps players in memory while it runs, so the store is changed first.
            const auto store = server::openStore(options.database);
            server::applyScenario(*store, *scenario, custno, deviceId, start, unixNow(), seed);
        }
        const int port = embedded->_server->start("127.0.0.1", 0, options);
        embedded->_address = "http://127.0.0.1:" + std::to_string(port);
    } catch (const std::exception& failure) {
        started.error = std::string("the game's own server did not start: ") + failure.what();
        return started;
    }
    started.server = std::move(embedded);
    return started;
}

OnlineStart startOnline(const ServerFlags& flags, const engine::FileStorage& storage, const std::string& deviceId,
                        std::optional<std::uint64_t> seed,
                        const engine::EnvironmentLookup& env) {
    OnlineStart online;
    SettingsRead settings;
    if (const auto file = settingsFilePath(env)) settings = readSettingsFile(*file);
    online.notes = settings.problems;
    online.addresses = resolveAddresses(settings, flags);

    const bool ownServer = online.addresses.portal.empty() || online.addresses.data.empty();
    if (!flags.scenario.empty() && (!online.addresses.portal.empty() || !online.addresses.data.empty())) {
        online.error = "--scenario needs the game's own server: leave out --portal and --data (and the "
                       "settings file's \"portal\" and \"data\")";
        online.exitCode = 2;
        return online;
    }
    if (ownServer) {
        // The player of the scenario: the customer number on file, else the device's.
        const StoredIdentity identity = readStoredIdentity(storage);
        auto started = EmbeddedServer::start(storage.folder(), identity.custno, deviceId, flags.scenario, seed);
        if (!started.server) {
            online.error = started.error;
            online.exitCode = started.badScenario ? 2 : 1;
            return online;
        }
        online.server = std::move(started.server);
        if (online.addresses.portal.empty()) online.addresses.portal = online.server->address();
        if (online.addresses.data.empty()) online.addresses.data = online.server->address();
    }
    setRunAddresses(online.addresses);
    return online;
}

std::optional<std::string> checkScenarioFile(const std::filesystem::path& file) {
    // The loaded scenario is discarded; only whether it loaded matters.
    std::string error;
    if (!server::loadScenarioFile(file, error)) return error;
    return std::nullopt;
}

}  // namespace petalia
