// The petalia-server program's command line: what a new operator types wrong first.

#include "ServerHarness.h"

#include "server/SqliteStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace petalia::server::testing {
namespace {

struct Outcome {
  int status = -1;
  std::string output;  ///< standard output and standard error together
};

// Runs petalia-server with `arguments` and waits for it; the program must exit by itself.
Outcome runServer(const std::vector<std::string>& arguments) {
  const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "petalia-server";
  int output[2];
  if (pipe(output) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    close(output[0]);
    close(output[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(output[1]);
  Outcome outcome;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(output[0], buffer, sizeof buffer)) > 0) outcome.output.append(buffer, static_cast<std::size_t>(got));
  close(output[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

TEST(ProgramTest, RefusesWhatCannotWorkAndSaysWhy) {
  TempDir dir;
  const std::string missingDb = (dir.path() / "missing.db").string();
  const std::string backup = (dir.path() / "b.db").string();
  writeFile(dir.path() / "broken.json", "{\n  \"version\": 1.5,\n  \"store_url\": oops\n}\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, 2, "unknown flag --bogus"},
      {{"--bogus", "value"}, 2, "unknown flag --bogus"},
      {{"--db"}, 2, "--db needs a value"},
      {{"--threads", "many"}, 2, "--threads wants a number"},
      {{"--listen", "nowhere"}, 2, "--listen wants HOST:PORT"},
      {{"--trusted-proxy", "proxy.example"}, 2, "--trusted-proxy wants an IP address"},
      {{"--db", "sqlite:" + missingDb, "--backup", backup}, 1, "no database at " + missingDb},
      {{"--listen", "127.0.0.1:0", "--data", (dir.path() / "absent").string()}, 1, "no such folder"},
      {{"--listen", "127.0.0.1:0", "--data", dir.path().string(), "--db", "sqlite:" + (dir.path() / "p.db").string(),
        "--config", (dir.path() / "broken.json").string()},
       1, "broken.json: line 3, column 16"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = runServer(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments.front() << ": " << outcome.output;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.arguments.front() << ": " << outcome.output;
  }
  // The refused backup made neither a database nor a copy.
  EXPECT_FALSE(std::filesystem::exists(missingDb));
  EXPECT_FALSE(std::filesystem::exists(backup));
}

TEST(ProgramTest, HelpListsEveryFlagAndTheUsageLineNamesThemAll) {
  const Outcome outcome = runServer({"--help"});
  EXPECT_EQ(outcome.status, 0);
  const std::string usage = outcome.output.substr(0, outcome.output.find("\n  --"));
  for (const char* flag : {"--listen", "--db", "--data", "--config", "--threads", "--max-connections",
                           "--max-per-address", "--trusted-proxy", "--backup", "--help"}) {
    EXPECT_NE(usage.find(std::string("[") + flag), std::string::npos) << flag << " in the usage line";
    EXPECT_NE(outcome.output.find(std::string("\n  ") + flag + " "), std::string::npos) << flag << " explained";
  }
}

TEST(ProgramTest, BacksUpADatabaseThatExists) {
  TempDir dir;
  const std::string database = (dir.path() / "petalia.db").string();
  { SqliteStore store(database); }
  const std::string backup = (dir.path() / "copy.db").string();
  const Outcome outcome = runServer({"--db", "sqlite:" + database, "--backup", backup});
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_TRUE(std::filesystem::exists(backup));
}

}  // namespace
}  // namespace petalia::server::testing
