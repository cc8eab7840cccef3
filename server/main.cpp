// petalia-server: the reference game server as a program.

#include "server/Server.h"
#include "server/SqliteStore.h"
#include "server/console/PasswordHash.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include <termios.h>
#include <unistd.h>

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<bool> reloadRequested{false};

extern "C" void onStopSignal(int) { stopRequested = true; }
extern "C" void onReloadSignal(int) { reloadRequested = true; }

constexpr const char* kUsage =
    "usage: petalia-server [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...]\n"
    "                      [--data DIR] [--config FILE] [--threads N] [--console HOST:PORT]\n"
    "                      [--hash-password] [--help]\n"
    "  --listen HOST:PORT  address to listen on (default 127.0.0.1:8080; port 0 picks a free one)\n"
    "  --db ADDRESS        the database (default sqlite:petalia.db)\n"
    "  --data DIR          folder of profile pictures and the operator's pictures (default .)\n"
    "  --config FILE       operator settings (JSON); reloaded when it changes and on SIGHUP\n"
    "  --threads N         worker threads, at least the keep-alive connections open at once (default 32)\n"
    "  --backup FILE       copy the SQLite database of --db to FILE while servers keep running, then exit\n"
    "  --console HOST:PORT serve the operator's console there (needs console.password_hash in the settings)\n"
    "  --hash-password     read a password from standard input, print its hash for console.password_hash, exit\n"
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

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 8080;
  petalia::server::ServerOptions options;
  std::string backupTarget;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--hash-password") return printPasswordHash();
    if (!hasValue) {
      std::cerr << "petalia-server: " << argument << " needs a value\n" << kUsage;
      return 2;
    }
    const std::string value = argv[++i];
    if (argument == "--listen") {
      if (!splitListen(value, host, port)) {
        std::cerr << "petalia-server: --listen wants HOST:PORT\n";
        return 2;
      }
    } else if (argument == "--db") {
      options.database = value;
    } else if (argument == "--data") {
      options.dataDir = value;
    } else if (argument == "--config") {
      options.settingsFile = value;
    } else if (argument == "--threads") {
      if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(value) < 2) {
        std::cerr << "petalia-server: --threads wants a number from 2 to 9999\n";
        return 2;
      }
      options.threads = std::stoi(value);
    } else if (argument == "--console") {
      if (!splitListen(value, options.consoleHost, options.consolePort)) {
        std::cerr << "petalia-server: --console wants HOST:PORT\n";
        return 2;
      }
    } else if (argument == "--backup") {
      backupTarget = value;
    } else {
      std::cerr << "petalia-server: unknown option " << argument << '\n' << kUsage;
      return 2;
    }
  }

  if (!backupTarget.empty()) {
    const std::string prefix = "sqlite:";
    if (options.database.rfind(prefix, 0) != 0) {
      std::cerr << "petalia-server: --backup copies SQLite databases; use pg_dump for PostgreSQL\n";
      return 2;
    }
    try {
      petalia::server::SqliteStore(options.database.substr(prefix.size())).backupTo(backupTarget);
    } catch (const std::exception& error) {
      std::cerr << "petalia-server: " << error.what() << '\n';
      return 1;
    }
    return 0;
  }

  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  std::signal(SIGHUP, onReloadSignal);
  std::signal(SIGPIPE, SIG_IGN);

  petalia::server::Server server;
  try {
    server.start(host, port, options);
  } catch (const std::exception& error) {
    std::cerr << "petalia-server: " << error.what() << '\n';
    return 1;
  }
  std::cout << server.address() << std::endl;
  if (!server.consoleAddress().empty()) std::cout << "console " << server.consoleAddress() << std::endl;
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
