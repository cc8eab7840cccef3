// Loopback load on the game server: 8 concurrent keep-alive clients doing "load" and "save",
// beside a hello-world endpoint of the same HTTP server with the same settings, taking turns
// in rounds. Prints requests per second, p50 and p99 latency and errors for each, and the
// ratio to hello-world, for SQLite and (when PETALIA_TEST_PG_URL is set) PostgreSQL. With
// PostgreSQL it also runs "load" and "save" on one and on N petalia-server programs sharing
// the database (the program built beside this one), the clients spread over them.
// Hello-world runs on the worker threads like the game's handlers, so the ratios count only
// the game's own work.
//
//   bench_server_load [--seconds N per path] [--clients N] [--rounds N] [--threads N] [--processes N]   (--help lists the flags)

#include "BenchFlags.h"
#include "server/PostgresStore.h"
#include "server/Server.h"
#include "tests/server/ChildServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Json = nlohmann::json;
using petalia::server::testing::ChildServer;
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
      httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      // Connected before the clock runs: the library's listen queue holds only 5, so a burst
      // of new connections can lose a SYN and wait a second for its retransmission.
      if (!client.Get("/health")) ++errors;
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

bool answeredTrue(const httplib::Result& response) {
  return response && response->status == 200 && response->body.find("\"errcode\":\"TRUE\"") != std::string::npos;
}

// Players made through `port`, one per client, and their load and save bodies.
struct Bodies {
  std::vector<std::string> load;
  std::vector<std::pair<std::string, std::string>> save;  ///< before and after the save's number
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
    bodies.load.push_back(formBody(envelope("load", custno, Json::object(), key)));
    const Json value = {{"seq", kSeqMarker}, {"level", 5}, {"exp", 60}, {"gold", 3000}, {"daygold", 0},
                        {"item", kItems}, {"flower", kPlants}};
    const std::string body = formBody(envelope("save", custno, value, key));
    const std::size_t marker = body.find(std::to_string(kSeqMarker));
    bodies.save.emplace_back(body.substr(0, marker), body.substr(marker + std::to_string(kSeqMarker).size()));
  }
  return bodies;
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
      measure(ports, clients, slice, [](httplib::Client& client, int, std::uint64_t) {
        const auto response = client.Get("/hello");
        return response && response->status == 200;
      }, helloSample);
    }
    measure(ports, clients, slice, [&](httplib::Client& client, int c, std::uint64_t) {
      return answeredTrue(client.Post(kAction, bodies.load[static_cast<std::size_t>(c)], kFormType));
    }, load);
    measure(ports, clients, slice, [&](httplib::Client& client, int c, std::uint64_t sequence) {
      const auto& [before, after] = bodies.save[static_cast<std::size_t>(c)];
      return answeredTrue(client.Post(kAction, before + std::to_string(saved + sequence + 1) + after, kFormType));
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
  run("SQLite (WAL, synchronous=FULL)", "sqlite:" + (dir / "bench.db").string(), dir, clients, seconds, rounds, threads);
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
