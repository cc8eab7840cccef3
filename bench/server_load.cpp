// Loopback load on the game server: 8 concurrent keep-alive clients doing "load" and "save",
// beside a hello-world endpoint of the same HTTP server with the same settings, taking turns
// in rounds. Prints requests per second, p50 and p99 latency and errors for each, and the
// ratio to hello-world, for SQLite and (when PETALIA_TEST_PG_URL is set) PostgreSQL. With
// PostgreSQL it also runs "load" and "save" on one and on N petalia-server programs sharing
// the database (the program built beside this one), the clients spread over them.
// Hello-world runs on the worker threads like the game's handlers, so the ratios count only
// the game's own work. Each client writes a whole request in one send, as the game's own
// client (libcurl) does with a small form; an HTTP library that writes a head and its body
// apart costs the server a second read for every POST, which no game client causes.
// After the table it gives the goals (at 8 and 64 clients) and, for one that is missed, what
// the time goes to.
//
//   bench_server_load [--seconds N per path] [--clients N] [--rounds N] [--threads N] [--processes N]   (--help lists the flags)

#include "BenchFlags.h"
#include "server/PostgresStore.h"
#include "server/Server.h"
#include "tests/server/ChildServer.h"
#include "tests/server/RawConnection.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Json = nlohmann::json;
using petalia::server::testing::ChildServer;
using petalia::server::testing::RawConnection;
using Clock = std::chrono::steady_clock;

constexpr const char* kAction = "/android/flower/item_action_v1.1.php?ran=0.5";
const std::string kItems = "1,1,1,1,1,1,1,1,1,0,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,0";
const std::string kPlants =
    "A1,1,1,7,0,1@A2,1,1,7,0,2@A3,1,1,7,0,3@B1,1,1,7,0,10@C1,1,1,7,80,16@D1,1,1,7,0,22@D2,1,1,7,0,23";

struct Figures {
  double requestsPerSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  long errors = 0;
};

// Latencies and errors of one path, gathered over several rounds.
struct Sample {
  std::vector<double> latenciesMs;
  long errors = 0;
  double seconds = 0;

  [[nodiscard]] Figures figures() const {
    Figures figures;
    figures.errors = errors;
    if (latenciesMs.empty() || seconds <= 0) return figures;
    std::vector<double> sorted = latenciesMs;
    std::sort(sorted.begin(), sorted.end());
    figures.requestsPerSecond = static_cast<double>(sorted.size()) / seconds;
    figures.p50Ms = sorted[sorted.size() / 2];
    figures.p99Ms = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    return figures;
  }
};

// The player key goes with every action once the server has issued one.
std::string envelope(const std::string& flag, const std::string& custno, const Json& value, const std::string& key = "") {
  Json info = {{"flag", flag}, {"ucode", custno}};
  if (!key.empty()) info["ukey"] = key;
  return Json{{"info", info}, {"value", value}}.dump();
}

// The form body "myObject=<text>", percent-encoded as a browser would.
std::string formBody(const std::string& myObject) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string body = "myObject=";
  for (const char c : myObject) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      body += c;
    } else {
      body += '%';
      body += kHex[byte >> 4];
      body += kHex[byte & 15];
    }
  }
  return body;
}

constexpr const char* kFormType = "application/x-www-form-urlencoded";

std::string getRequest(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

std::string postRequest(const std::string& path, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + kFormType +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Sends `request` and reads its answer.
std::optional<RawConnection::Answer> roundTrip(RawConnection& connection, const std::string& request) {
  if (!connection.send(request)) return std::nullopt;
  return connection.readAnswer();
}

// Runs `clients` threads, each on its own keep-alive connection, for `seconds`, adding what
// they measured to `sample`.
template <typename Request>
void measure(const std::vector<int>& ports, int clients, double seconds, Request request, Sample& sample) {
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::atomic<long> errors{0};
  std::atomic<int> connected{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  Clock::time_point stopAt;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      RawConnection client(ports[static_cast<std::size_t>(c) % ports.size()]);
      // Connected and answered once before the clock runs.
      if (!roundTrip(client, getRequest("/health"))) ++errors;
      ++connected;
      while (!go) std::this_thread::yield();
      std::uint64_t sequence = 0;
      while (Clock::now() < stopAt) {
        const auto started = Clock::now();
        const bool ok = request(client, c, sequence++);
        latencies[static_cast<std::size_t>(c)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        if (!ok) ++errors;
      }
    });
  }
  while (connected < clients) std::this_thread::yield();
  const auto started = Clock::now();
  stopAt = started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  go = true;
  for (auto& thread : threads) thread.join();
  sample.seconds += std::chrono::duration<double>(Clock::now() - started).count();
  sample.errors += errors;
  for (const auto& perClient : latencies) {
    sample.latenciesMs.insert(sample.latenciesMs.end(), perClient.begin(), perClient.end());
  }
}

// `connections` clients connect at the same moment and ask for hello-world once; the
// median and slowest time to their answer, in milliseconds.
std::pair<double, double> connectBurst(int port, int connections) {
  std::vector<double> latencies(static_cast<std::size_t>(connections));
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      while (!go) std::this_thread::yield();
      const auto started = Clock::now();
      const auto response = client.Get("/hello");
      latencies[static_cast<std::size_t>(c)] =
          response ? std::chrono::duration<double, std::milli>(Clock::now() - started).count() : -1.0;
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  std::sort(latencies.begin(), latencies.end());
  return {latencies[latencies.size() / 2], latencies.back()};
}

bool answeredTrue(const std::optional<RawConnection::Answer>& answer) {
  return answer && answer->status == 200 && answer->body.find("\"errcode\":\"TRUE\"") != std::string::npos;
}

// Players made through `port`, one per client, and their load and save bodies.
struct Bodies {
  std::vector<std::string> load;                          ///< whole requests
  std::vector<std::pair<std::string, std::string>> save;  ///< bodies before and after the save's number
};

Bodies makePlayers(int port, int clients) {
  Bodies bodies;
  httplib::Client setup("127.0.0.1", port);
  // Bodies are encoded before the clock runs, so that the figures are the server's: a load
  // is the same text every time, and a save differs only in its number in the player's order.
  constexpr std::int64_t kSeqMarker = 987654321987;
  for (int c = 0; c < clients; ++c) {
    const std::string device = "bench-device-" + std::to_string(c);
    const auto made = setup.Post(kAction, httplib::Params{{"myObject", envelope("ustate", "", {{"id", device}})}});
    const Json info = made ? Json::parse(made->body, nullptr, false)["info"] : Json::object();
    const std::string custno = info.value("ucode", "");
    const std::string key = info.value("ukey", "");
    setup.Post(kAction, httplib::Params{{"myObject", envelope("init", custno, {{"id", device}}, key)}});
    bodies.load.push_back(postRequest(kAction, formBody(envelope("load", custno, Json::object(), key))));
    const Json value = {{"seq", kSeqMarker}, {"level", 5}, {"exp", 60}, {"gold", 3000}, {"daygold", 0},
                        {"item", kItems}, {"flower", kPlants}};
    const std::string body = formBody(envelope("save", custno, value, key));
    const std::size_t marker = body.find(std::to_string(kSeqMarker));
    bodies.save.emplace_back(body.substr(0, marker), body.substr(marker + std::to_string(kSeqMarker).size()));
  }
  return bodies;
}

struct SyncTimes {
  double p50Ms = 0;
  double p99Ms = 0;
};

// How long the disk of the temporary folder takes to make 4 KiB rewritten in place durable,
// as a WAL that is started over is rewritten: p50 and p99 of 200 fdatasyncs.
std::optional<SyncTimes> diskSync() {
  constexpr int kPages = 200;
  const auto path = std::filesystem::temp_directory_path() / ("petalia-sync-" + std::to_string(::getpid()));
  const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return std::nullopt;
  const std::string page(4096, 'p');
  std::vector<double> times;
  bool laidOut = true;
  for (int i = 0; i < kPages && laidOut; ++i) {
    laidOut = ::write(file, page.data(), page.size()) == static_cast<ssize_t>(page.size());
  }
  if (laidOut && ::fsync(file) == 0) {
    for (int i = 0; i < kPages; ++i) {
      const auto at = static_cast<off_t>(i) * static_cast<off_t>(page.size());
      if (::pwrite(file, page.data(), page.size(), at) != static_cast<ssize_t>(page.size())) break;
      const auto started = Clock::now();
      if (::fdatasync(file) != 0) break;
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
  }
  ::close(file);
  std::filesystem::remove(path);
  if (times.empty()) return std::nullopt;
  std::sort(times.begin(), times.end());
  return SyncTimes{times[times.size() / 2], times[times.size() * 99 / 100]};
}

// The goals: load at 0.8 of hello-world; save at 0.2 with 8 clients and 0.35 with 64, every
// answered save on disk. For a goal missed, what the time goes to, from the same run.
void sayGoals(int clients, const Figures& hello, const Figures& load, const Figures& save,
              const std::optional<SyncTimes>& sync) {
  if (hello.requestsPerSecond <= 0) return;
  const double loadRatio = load.requestsPerSecond / hello.requestsPerSecond;
  const double saveRatio = save.requestsPerSecond / hello.requestsPerSecond;
  constexpr double kLoadGoal = 0.8;
  std::printf("  goal load >= %.2f of hello-world: %.2f, %s\n", kLoadGoal, loadRatio, loadRatio >= kLoadGoal ? "met" : "missed");
  if (loadRatio < kLoadGoal) {
    std::printf("    a load takes %.3f ms (p50) where hello-world takes %.3f: the game's work and its longer\n"
                "    request and answer add %.3f ms to the exchange hello-world pays too\n",
                load.p50Ms, hello.p50Ms, load.p50Ms - hello.p50Ms);
  }
  const double saveGoal = clients == 8 ? 0.2 : clients == 64 ? 0.35 : 0.0;
  if (saveGoal <= 0) return;
  std::printf("  goal save >= %.2f of hello-world at %d clients: %.2f, %s\n", saveGoal, clients, saveRatio,
              saveRatio >= saveGoal ? "met" : "missed");
  if (saveRatio < saveGoal) {
    std::printf("    a save takes %.3f ms (p50) where a load takes %.3f: %.3f ms wait for the writer and the disk",
                save.p50Ms, load.p50Ms, save.p50Ms - load.p50Ms);
    if (sync) std::printf("; a 4 KiB rewrite's fdatasync here takes %.3f ms (p50), %.3f ms (p99)", sync->p50Ms, sync->p99Ms);
    std::printf("\n");
  }
}

// Measures "load" and "save" (and hello-world when `hello`) on `ports`, the paths taking
// turns in short rounds, so that a change in the machine's load between them moves all the
// figures alike and leaves the ratios standing.
void measurePaths(const std::string& heading, const std::vector<int>& ports, bool hello, int clients, double seconds,
                  int rounds) {
  const Bodies bodies = makePlayers(ports.front(), clients);
  Sample helloSample;
  Sample load;
  Sample save;
  std::uint64_t saved = 0;
  const double slice = seconds / rounds;
  for (int round = 0; round < rounds; ++round) {
    if (hello) {
      const std::string request = getRequest("/hello");
      measure(ports, clients, slice, [&](RawConnection& client, int, std::uint64_t) {
        const auto answer = roundTrip(client, request);
        return answer && answer->status == 200;
      }, helloSample);
    }
    measure(ports, clients, slice, [&](RawConnection& client, int c, std::uint64_t) {
      return answeredTrue(roundTrip(client, bodies.load[static_cast<std::size_t>(c)]));
    }, load);
    measure(ports, clients, slice, [&](RawConnection& client, int c, std::uint64_t sequence) {
      const auto& [before, after] = bodies.save[static_cast<std::size_t>(c)];
      return answeredTrue(roundTrip(client, postRequest(kAction, before + std::to_string(saved + sequence + 1) + after)));
    }, save);
    saved = save.latenciesMs.size();
  }
  const Figures base = helloSample.figures();
  std::printf("%s, %d keep-alive clients, %.1f s each in %d rounds\n", heading.c_str(), clients, seconds, rounds);
  std::printf("  %-6s %10s %9s %9s %7s %8s\n", "path", "req/s", "p50 ms", "p99 ms", "errors", "ratio");
  for (const auto& [name, sample] : {std::pair{"hello", &helloSample}, std::pair{"load", &load}, std::pair{"save", &save}}) {
    if (!hello && sample == &helloSample) continue;
    const Figures figures = sample->figures();
    std::printf("  %-6s %10.0f %9.3f %9.3f %7ld %8.2f\n", name, figures.requestsPerSecond, figures.p50Ms, figures.p99Ms,
                figures.errors, base.requestsPerSecond > 0 ? figures.requestsPerSecond / base.requestsPerSecond : 0.0);
  }
  if (hello) sayGoals(clients, base, load.figures(), save.figures(), ports.size() == 1 ? diskSync() : std::nullopt);
}

void run(const std::string& label, const std::string& database, const std::filesystem::path& dataDir, int clients,
         double seconds, int rounds, int threads) {
  petalia::server::Server server;
  petalia::server::ServerOptions options;
  options.database = database;
  options.dataDir = dataDir;
  options.helloEndpoint = true;
  if (threads > 0) options.http.workerThreads = threads;
  const int port = server.start("127.0.0.1", 0, options);
  measurePaths(label + ", " + std::to_string(options.http.workerThreads) + " worker threads", {port}, true, clients,
               seconds, rounds);
  constexpr int kBurst = 64;
  const auto [burstMedian, burstSlowest] = connectBurst(port, kBurst);
  std::printf("  %d clients connecting at once: first answer in %.1f ms (median), %.1f ms (slowest)\n", kBurst,
              burstMedian, burstSlowest);
  server.stop();
}

// The same paths on `processes` petalia-server programs sharing one PostgreSQL database,
// the clients spread over them in turn, and on one such program for comparison.
void runProcesses(const std::string& url, const std::filesystem::path& dataDir, int processes, int clients,
                  double seconds, int rounds) {
  for (const int count : {1, processes}) {
    petalia::server::PostgresStore::dropSchema(url);
    std::vector<std::unique_ptr<ChildServer>> children;
    std::vector<int> ports;
    for (int i = 0; i < count; ++i) {
      children.push_back(std::make_unique<ChildServer>(petalia::server::testing::serverProgram(), url, dataDir));
      ports.push_back(children.back()->port());
    }
    measurePaths("PostgreSQL, " + std::to_string(count) + " petalia-server process(es)", ports, false, clients,
                 seconds, rounds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Flags flags(argc, argv,
                     {"bench_server_load",
                      "Requests per second of the game server's load and save beside hello-world, on loopback.",
                      {{"--seconds", "N", "seconds per path and round (default 3)"},
                       {"--clients", "N", "concurrent keep-alive clients (default 8)"},
                       {"--rounds", "N", "rounds, taken in turns by the paths (default 6)"},
                       {"--threads", "N", "the server's worker threads (default: the server's own)"},
                       {"--processes", "N", "petalia-server programs sharing PostgreSQL (default 2)"}},
                      false,
                      {}});
  double seconds = 3.0;
  int clients = 8;
  int rounds = 6;
  int threads = 0;  // the server's default
  int processes = 2;
  if (!flags.ok() || !flags.positive("--seconds", seconds) || !flags.whole("--clients", clients, 4096) ||
      !flags.whole("--rounds", rounds, 1000) || !flags.whole("--threads", threads, 1024) ||
      !flags.whole("--processes", processes, 64)) {
    return flags.exitCode();
  }
  const auto dir = std::filesystem::temp_directory_path() / ("petalia-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  run("SQLite (WAL, every answer synced)", "sqlite:" + (dir / "bench.db").string(), dir, clients, seconds, rounds, threads);
  if (const char* url = std::getenv("PETALIA_TEST_PG_URL"); url != nullptr && *url != '\0') {
    petalia::server::PostgresStore::dropSchema(url);
    run("PostgreSQL", url, dir, clients, seconds, rounds, threads);
    if (processes > 1) runProcesses(url, dir, processes, clients, seconds, rounds);
  } else {
    std::printf("PostgreSQL: skipped (set PETALIA_TEST_PG_URL)\n");
  }
  std::filesystem::remove_all(dir);
  return 0;
}
