#pragma once
// The server's HTTP/1.1 layer, event-driven: a few event threads read and write every
// connection, so an open connection costs memory, not a thread. Handlers are plain
// synchronous functions; those that may block (the stores, files) run on a worker pool and
// never stall the event loop.
//
// How to serve something:
//
//   http::Router routes;
//   routes.get("/health", [](const http::Request&) { return http::Response::text(200, "ok"); });
//   routes.post("/form", handler, {.mostBodyBytes = 128 * 1024});
//   routes.get("/pictures/*", pictureHandler);       // a trailing "*": every path below
//   http::HttpServer http(limits);
//   const int port = http.listen("127.0.0.1", 0, std::move(routes));   // before start()
//   http.start();
//   ...
//   http.stop();
//
// One HttpServer may listen on several addresses, each with its own routes (the game's paths
// on one, the operator console on another); limits, threads and figures are shared.
//
// What the layer guarantees before a handler is called:
// - the whole request head arrived within `Limits::headDeadline` (counted from the moment the
//   connection waits for a request, so an idle keep-alive connection is closed after it too);
// - the head is at most `Limits::mostHeadBytes`; a longer one is answered 431 and closed;
// - the route exists (404 otherwise) and takes the method (405 otherwise);
// - a declared body is at most the route's `mostBodyBytes` (413 and closed, before reading it)
//   and arrived within `Limits::bodyDeadline` (otherwise the connection is closed);
// - chunked bodies are accepted under the same limits; a request without Content-Length or
//   Transfer-Encoding has an empty body and is answered at once.
// A handler that throws gets a 500 answer; the exception text goes to standard error.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace petalia::server::http {

/// One request as a handler sees it; head and body are complete.
struct Request {
  std::string method;         ///< "GET", "POST", ... as sent
  std::string target;         ///< the request target as sent: "/path?query"
  std::string path;           ///< the target up to "?", not percent-decoded
  std::string query;          ///< after "?", not decoded; empty when there is none
  std::string body;
  /// The client's IP address as text: the peer's, or, when the peer is a trusted proxy
  /// (`Limits::trustedProxies`), the last address of its X-Forwarded-For header.
  std::string remoteAddress;
  std::vector<std::pair<std::string, std::string>> headers;  ///< in the order sent

  /// The first header of that name (case-insensitive); empty when it is missing.
  [[nodiscard]] std::string_view header(std::string_view name) const;
  /// A query parameter, "+" and percent-decoded; the first of a repeated name wins; empty
  /// when it is missing.
  [[nodiscard]] std::string queryParameter(std::string_view name) const;
  /// The same for a field of an application/x-www-form-urlencoded body.
  [[nodiscard]] std::string formField(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  /// Further headers (Location, Set-Cookie, Cache-Control, ...). Content-Type,
  /// Content-Length, Date and Connection are written by the layer.
  std::vector<std::pair<std::string, std::string>> headers;
  /// Close the connection after this answer.
  bool close = false;

  static Response text(int status, std::string body, std::string contentType = "text/plain; charset=utf-8");
  static Response json(int status, std::string body) {
    return text(status, std::move(body), "application/json; charset=utf-8");
  }
  /// 302 (or `status`) to `location`.
  static Response redirect(std::string location, int status = 302);
};

using Handler = std::function<Response(const Request&)>;

/// Where a handler runs.
enum class Runs {
  onWorker,     ///< on the worker pool: may block (stores, files, locks held long)
  onEventLoop,  ///< on an event thread: must never block (fixed texts, small in-memory work)
  /// on the side pool, a few threads of their own at a lower priority: slow work (the
  /// console's password hashing) that must never hold the game's workers or processors
  onSidePool,
};

struct RouteOptions {
  /// Largest body accepted; 0: the route takes no body (a declared body answers 413).
  std::size_t mostBodyBytes = 0;
  Runs runs = Runs::onWorker;
};

/// The paths of one listening address. A path is matched exactly, or, ending in "*", as a
/// prefix (the longest prefix wins; an exact path wins over every prefix). Paths are
/// compared as sent, before percent-decoding; handlers check what they take from them.
class Router {
 public:
  Router& get(std::string path, Handler handler, RouteOptions options = {});
  Router& post(std::string path, Handler handler, RouteOptions options = {});
  Router& add(std::string method, std::string path, Handler handler, RouteOptions options = {});

  struct Route {
    std::string method;
    std::string path;  ///< without the trailing "*" of a prefix
    bool prefix = false;
    RouteOptions options;
    Handler handler;
  };
  /// What a request for `method` `path` gets.
  struct Match {
    const Route* route = nullptr;  ///< null: no route
    bool pathKnown = false;        ///< the path exists for another method (405, not 404)
  };
  [[nodiscard]] Match find(std::string_view method, std::string_view path) const;
  /// The largest body any route takes.
  [[nodiscard]] std::size_t mostBodyBytes() const;

  /// How this address words the answers the layer gives by itself (400, 404, 405, 413, 431);
  /// by default a plain text of the reason. Whether the connection closes is the layer's.
  Router& refusals(std::function<Response(int status)> answer);
  [[nodiscard]] Response refusal(int status) const;

 private:
  std::vector<Route> routes_;
  std::function<Response(int status)> refusal_;
};

/// Limits shared by every listening address of one HttpServer.
struct Limits {
  /// Request line and headers together, in bytes; beyond it: 431 and the connection closed.
  std::size_t mostHeadBytes = 16 * 1024;
  /// The whole head must arrive within this, counted from when the connection waits for a
  /// request (also the keep-alive idle time). Above half of a cap it shrinks in a straight line
  /// to 1 s at the cap.
  std::chrono::milliseconds headDeadline{std::chrono::seconds(10)};
  /// The whole body must arrive within this once the head is read.
  std::chrono::milliseconds bodyDeadline{std::chrono::seconds(20)};
  /// An answer must be taken by the client within this.
  std::chrono::milliseconds writeDeadline{std::chrono::seconds(20)};
  /// Open connections in all. At the cap a new one takes the place of the connection that has
  /// waited longest for a request; when every one is being answered, it is closed at once.
  std::size_t mostConnections = 10000;
  /// Open connections from one IP address, with the same rule among that address's.
  std::size_t mostConnectionsPerAddress = 256;
  /// Peers (IP addresses as text) whose X-Forwarded-For names the client: a reverse proxy in
  /// front of the server. Connection caps still count the peer.
  std::vector<std::string> trustedProxies;
  /// Threads that read and write connections; 0: chosen from the processor count.
  int eventThreads = 0;
  /// Threads that run `Runs::onWorker` handlers; they may all block at once.
  int workerThreads = 32;
  /// Threads that run `Runs::onSidePool` handlers, niced below the others.
  int sideThreads = 2;
};

/// Requests answered in the last 60 seconds on one listening address.
struct Figures {
  std::uint64_t requests = 0;
  std::uint64_t serverErrors = 0;  ///< answers 500-599
  std::uint64_t clientErrors = 0;  ///< answers 400-499
  double p50Ms = 0;                ///< latency from a complete head to the answer queued
  double p99Ms = 0;
  double maxMs = 0;
  std::size_t openConnections = 0;  ///< now, on every address
};

class HttpServer {
 public:
  explicit HttpServer(Limits limits = {});
  ~HttpServer();  ///< stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Binds `host`:`port` (0 picks a free port) for `routes`; call before start(). Returns
  /// the bound port; throws std::runtime_error when the address cannot be used.
  int listen(const std::string& host, int port, Router routes);
  /// Starts the event and worker threads; returns at once.
  void start();
  /// Stops accepting, waits up to `grace` for the handlers in flight, closes every
  /// connection and joins the threads. Idempotent.
  void stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

  /// The figures of the listening address that listen() returned `port` for.
  [[nodiscard]] Figures lastMinute(int port) const;
  [[nodiscard]] std::size_t openConnections() const;
  /// Open connections that wait for a request (idle, or their request still coming): those
  /// that give way to new ones at a cap.
  [[nodiscard]] std::size_t waitingConnections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// "+" and percent-decoding of one component of a query or form body; invalid escapes are
/// kept as they stand.
std::string decodeFormComponent(std::string_view text);
/// The first field `name` of a query or form body, decoded; empty when missing.
std::string formValue(std::string_view encoded, std::string_view name);
/// Text made safe inside HTML elements and quoted attributes, for the pages the server writes.
std::string htmlEscape(std::string_view text);

}  // namespace petalia::server::http
