// petalia-server: the reference game server as a program.

#include "server/Server.h"
#include "server/SqliteStore.h"
#include "server/console/ConsoleRoutes.h"
#include "server/console/PasswordHash.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <thread>

#include <arpa/inet.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<bool> reloadRequested{false};

extern "C" void onStopSignal(int) { stopRequested = true; }
extern "C" void onReloadSignal(int) { reloadRequested = true; }

constexpr const char* kUsage =
    "usage: petalia-server [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...] [--data DIR]\n"
    "                      [--config FILE] [--threads N] [--max-connections N] [--max-per-address N]\n"
    "                      [--trusted-proxy ADDR]... [--backup FILE] [--console HOST:PORT] [--hash-password] [--help]\n"
    "  --listen HOST:PORT     address to listen on (default 127.0.0.1:8080; port 0 picks a free one)\n"
    "  --db ADDRESS           the database (default sqlite:petalia.db)\n"
    "  --data DIR             existing folder of profile pictures and the operator's pictures (default .)\n"
    "  --config FILE          operator settings (JSON); reloaded when it changes and on SIGHUP\n"
    "  --threads N            threads that run the game's requests, which wait on the database (default 32)\n"
    "  --max-connections N    open connections in all; more are closed at once (default 10000)\n"
    "  --max-per-address N    open connections from one IP address (default 256)\n"
    "  --trusted-proxy ADDR   a reverse proxy's IP address: take the client's from its X-Forwarded-For (repeatable)\n"
    "  --backup FILE          copy the existing SQLite database of --db to FILE while servers keep running, then exit\n"
    "  --console HOST:PORT    serve the operator's console there (needs console.password_hash in the settings)\n"
    "  --hash-password        read a password from standard input, print its hash for console.password_hash, exit\n"
    "  --help                 this text\n"
    "The bound address is printed as the first line on standard output, the console's (\"console URL\") next.\n";

bool splitListen(const std::string& text, std::string& host, int& port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string portText = text.substr(colon + 1);
  if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::stoi(portText);
  return port <= 65535;
}

// A whole number from `lowest` to `highest`, or -1.
long parseCount(const std::string& text, long lowest, long highest) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  const long value = std::stol(text);
  return value >= lowest && value <= highest ? value : -1;
}

bool isIpAddress(const std::string& text) {
  in6_addr parsed{};
  return inet_pton(AF_INET, text.c_str(), &parsed) == 1 || inet_pton(AF_INET6, text.c_str(), &parsed) == 1;
}

// Each connection is a descriptor: allow as many as the system lets this process have.
void raiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Reads the console's password from standard input (without echo on a terminal, asked twice)
// and prints its hash; the password itself is never written anywhere.
int printPasswordHash() {
  const bool terminal = ::isatty(STDIN_FILENO) != 0;
  termios saved{};
  const auto readLine = [terminal, &saved](const char* prompt, std::string& line) {
    if (terminal) {
      std::cerr << prompt << std::flush;
      ::tcgetattr(STDIN_FILENO, &saved);
      termios quiet = saved;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
      ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return read;
  };
  std::string password;
  if (!readLine("Operator password: ", password) || password.empty()) {
    std::cerr << "petalia-server: --hash-password reads a password of one line from standard input\n";
    return 2;
  }
  if (terminal) {
    std::string again;
    if (!readLine("Again: ", again) || again != password) {
      std::cerr << "petalia-server: the passwords differ\n";
      return 2;
    }
  }
  std::cout << petalia::server::console::hashPassword(password) << '\n';
  return 0;
}

int usageError(const std::string& message) {
  std::cerr << "petalia-server: " << message << '\n' << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 8080;
  petalia::server::ServerOptions options;
  std::string backupTarget;
  std::optional<std::pair<std::string, int>> consoleAt;
  const auto isFlag = [](const std::string& name) {
    for (const char* known : {"--listen", "--db", "--data", "--config", "--threads", "--max-connections",
                              "--max-per-address", "--trusted-proxy", "--backup", "--console"}) {
      if (name == known) return true;
    }
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--hash-password") return printPasswordHash();
    if (!isFlag(argument)) return usageError("unknown flag " + argument);
    if (i + 1 >= argc) return usageError(argument + " needs a value");
    const std::string value = argv[++i];
    if (argument == "--listen") {
      if (!splitListen(value, host, port)) return usageError("--listen wants HOST:PORT");
    } else if (argument == "--db") {
      options.database = value;
    } else if (argument == "--data") {
      options.dataDir = value;
    } else if (argument == "--config") {
      options.settingsFile = value;
    } else if (argument == "--threads") {
      const long threads = parseCount(value, 2, 9999);
      if (threads < 0) return usageError("--threads wants a number from 2 to 9999");
      options.http.workerThreads = static_cast<int>(threads);
    } else if (argument == "--max-connections") {
      const long most = parseCount(value, 1, 10'000'000);
      if (most < 0) return usageError("--max-connections wants a number from 1 to 10000000");
      options.http.mostConnections = static_cast<std::size_t>(most);
    } else if (argument == "--max-per-address") {
      const long most = parseCount(value, 1, 10'000'000);
      if (most < 0) return usageError("--max-per-address wants a number from 1 to 10000000");
      options.http.mostConnectionsPerAddress = static_cast<std::size_t>(most);
    } else if (argument == "--trusted-proxy") {
      if (!isIpAddress(value)) return usageError("--trusted-proxy wants an IP address");
      options.http.trustedProxies.push_back(value);
    } else if (argument == "--backup") {
      backupTarget = value;
    } else if (argument == "--console") {
      std::string consoleHost;
      int consolePort = 0;
      if (!splitListen(value, consoleHost, consolePort)) return usageError("--console wants HOST:PORT");
      consoleAt = {consoleHost, consolePort};
    }
  }

  if (!backupTarget.empty()) {
    const std::string prefix = "sqlite:";
    if (options.database.rfind(prefix, 0) != 0) {
      std::cerr << "petalia-server: --backup copies SQLite databases; use pg_dump for PostgreSQL\n";
      return 2;
    }
    const std::string source = options.database.substr(prefix.size());
    // Opening a missing file would create an empty database and "back up" nothing.
    if (!std::filesystem::is_regular_file(source)) {
      std::cerr << "petalia-server: --backup: no database at " << source << '\n';
      return 1;
    }
    try {
      petalia::server::SqliteStore(source).backupTo(backupTarget);
    } catch (const std::exception& error) {
      std::cerr << "petalia-server: " << error.what() << '\n';
      return 1;
    }
    return 0;
  }

  if (!std::filesystem::is_directory(options.dataDir)) {
    std::cerr << "petalia-server: --data " << options.dataDir.string() << ": no such folder\n";
    return 1;
  }

  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  std::signal(SIGHUP, onReloadSignal);
  std::signal(SIGPIPE, SIG_IGN);
  raiseDescriptorLimit();

  if (consoleAt) {
    options.extraListeners.push_back(
        petalia::server::console::consoleListener(consoleAt->first, consoleAt->second, options.settingsFile));
  }
  petalia::server::Server server;
  try {
    server.start(host, port, options);
  } catch (const std::exception& error) {
    std::cerr << "petalia-server: " << error.what() << '\n';
    return 1;
  }
  std::cout << server.address() << std::endl;
  if (consoleAt) {
    const std::string& consoleHost = consoleAt->first;
    const bool bracket = consoleHost.find(':') != std::string::npos;
    std::cout << "console http://" << (bracket ? "[" + consoleHost + "]" : consoleHost) << ':' << server.extraPort(0)
              << std::endl;
  }
  while (!stopRequested) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (reloadRequested.exchange(false)) {
      std::string error;
      if (server.reloadSettings(error)) std::cerr << "petalia-server: settings reloaded\n";
      else std::cerr << "petalia-server: settings not reloaded: " << error << '\n';
    }
  }
  server.stop();
  return 0;
}
