#pragma once
// The reference game server as a library: one HTTP server that answers both the portal paths
// and the data paths of the game. A program (petalia-server, or the game itself when no
// server address is configured) starts it, uses it from any thread and stops it.

#include "server/ServerClock.h"
#include "server/Settings.h"
#include "server/http/HttpServer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace petalia::server {

class GameService;
class SettingsHolder;
class Store;

/// What the routes of a further listening address (the operator console) may use; valid
/// while the server runs.
class Offerwall;
class PushHub;

struct ServerParts {
  Store& store;
  SettingsHolder& settings;
  GameService& service;
  const ServerClock& clock;
  /// The shared HTTP layer, for its figures (lastMinute(gamePort)).
  const http::HttpServer& http;
  int gamePort;
  /// Reads the settings file again, as Server::reloadSettings does.
  std::function<bool(std::string& error)> reloadSettings;
  Offerwall& offerwall;
  PushHub& push;
};

/// A further address served by the same HTTP layer with routes of its own.
struct ExtraListener {
  std::string host;
  int port = 0;  ///< 0 picks a free one; Server::extraPort() tells which
  std::function<http::Router(ServerParts& parts)> routes;
};

struct ServerOptions {
  /// "sqlite:PATH" or "postgresql://user@host:port/db".
  std::string database = "sqlite:petalia.db";
  /// Pictures: uploaded profile pictures and the operator's picture folders.
  std::filesystem::path dataDir = ".";
  /// The operator's settings file (JSON); empty: built-in defaults. Reloaded when it changes.
  std::string settingsFile;
  /// The reward amounts where the settings file leaves them out (or there is none).
  RewardAmounts defaultRewards;
  /// How often the settings file is checked for changes, in milliseconds.
  int settingsPollMs = 1000;
  /// Unix seconds now; empty: the system clock. Tests set a settable clock.
  ServerClock::Source clock;
  /// Connection limits and threads of the HTTP layer. Connections cost no thread; the
  /// worker threads run the game's handlers, which block on the store.
  http::Limits http;
  /// Largest request body of the game's form posts, in bytes.
  std::size_t mostFormBytes = 128 * 1024;
  /// Also answer GET /hello with a fixed text, the baseline of the load benchmark.
  bool helloEndpoint = false;
  /// Further listening addresses (the operator console); none by default.
  std::vector<ExtraListener> extraListeners;
  /// The first of the game service's random numbers (new customer numbers, adoption and
  /// strengthening draws); empty: the system's entropy. The game's own server takes --seed.
  std::optional<std::uint64_t> seed;
};

class Server {
 public:
  Server();
  ~Server();  ///< stops the server if it runs
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  /// Opens the store, reads the settings and listens on `host`:`port` (0 picks a free port)
  /// on a thread of its own. Returns the bound port. Throws std::runtime_error when the store,
  /// the settings or the address cannot be used.
  int start(const std::string& host, int port, const ServerOptions& options);
  /// Stops listening, finishes the requests in flight and closes the store. Idempotent.
  void stop();
  /// The desktop push service's hub while running; null otherwise.
  [[nodiscard]] PushHub* pushHub() const;
  /// "http://host:port" while running; empty otherwise.
  [[nodiscard]] std::string address() const;
  /// Connections open now on every address.
  [[nodiscard]] std::size_t openConnections() const;
  /// Of those, the connections waiting for a request (see http::HttpServer).
  [[nodiscard]] std::size_t waitingConnections() const;
  /// The bound port of `ServerOptions::extraListeners[index]`; 0 when not running.
  [[nodiscard]] int extraPort(std::size_t index) const;
  /// Reads the settings file again; on failure keeps the settings in force and returns false
  /// with the reason in `error`.
  bool reloadSettings(std::string& error);

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};

}  // namespace petalia::server
