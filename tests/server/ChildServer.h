#pragma once
// A petalia-server program run as a child process on a free loopback port; its address is
// the first line it prints. Killed with SIGKILL when it goes.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace petalia::server::testing {

/// The petalia-server program built beside the running test or benchmark.
inline std::filesystem::path serverProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "petalia-server";
}

class ChildServer {
 public:
  /// Runs `program` --listen 127.0.0.1:0 --db `database` --data `dataDir` and `more` arguments.
  ChildServer(const std::filesystem::path& program, const std::string& database, const std::filesystem::path& dataDir,
              const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments{program.string(), "--listen", "127.0.0.1:0", "--db", database, "--data",
                                       dataDir.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    int output[2];
    if (pipe(output) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      close(output[1]);
      std::vector<char*> argv;
      for (auto& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(argv.front(), argv.data());
      _exit(127);
    }
    close(output[1]);
    std::string line;
    char c = 0;
    while (read(output[0], &c, 1) == 1 && c != '\n') line += c;
    close(output[0]);
    const std::size_t colon = line.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
  }
  ~ChildServer() { kill(); }
  ChildServer(const ChildServer&) = delete;
  ChildServer& operator=(const ChildServer&) = delete;

  /// 0 when the program did not start listening.
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] pid_t pid() const { return pid_; }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace petalia::server::testing
