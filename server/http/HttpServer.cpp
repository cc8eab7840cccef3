#include "server/http/HttpServer.h"

#include "server/http/RequestReader.h"
#include "server/ErrorLog.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <iostream>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace petalia::server::http {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

/// Runs tasks on a fixed set of threads; stop() joins them and drops what was not started.
class WorkerPool {
 public:
  /// `niceness` above 0 lowers the threads' scheduling priority by that much.
  explicit WorkerPool(int threads, int niceness = 0) {
    for (int i = 0; i < std::max(1, threads); ++i) {
      threads_.emplace_back([this, niceness] {
        // On Linux a priority set for the calling thread's id applies to that thread alone.
        if (niceness > 0) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), niceness);
        work();
      });
    }
  }
  ~WorkerPool() { stop(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> task) {
    {
      const std::lock_guard lock(mutex_);
      // A task posted after stop() is destroyed without running, together with what it captured.
      if (stopping_) return;
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    // Waits for tasks that are already running, so stop() must not be called from a worker: it
    // would join itself. A second call finds no joinable thread and does no harm.
    for (auto& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
    // Declared before the lock, so the lock is released first and the dropped tasks are destroyed
    // without it. Their captures may hold the last pointer to a Connection, whose destructor does
    // work of its own.
    std::deque<std::function<void()>> dropped;
    const std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Checked before the queue is looked at, so tasks still waiting at stop() are left for it
        // to drop.
        if (stopping_) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // Runs without the lock, so that other workers can take tasks meanwhile. The task must not
      // throw, as that would end the process; runHandler catches for it.
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  // Declared last: the threads start in the constructor and use the members above at once.
  std::vector<std::thread> threads_;
};

/// Answers of the last 60 seconds in one-second buckets, with a latency histogram whose
/// buckets grow by a quarter from 10 µs.
class MinuteFigures {
 public:
  void record(int status, double ms) {
    const std::int64_t second = nowSecond();
    const std::lock_guard lock(mutex_);
    Bucket& bucket = buckets_[static_cast<std::size_t>(second % kSeconds)];
    // A slot is reused every 60 seconds. Second 125 falls in slot 125 % 60 = 5, which may still
    // hold second 65; the mismatch clears it before counting.
    if (bucket.second != second) bucket = Bucket{second};
    ++bucket.requests;
    if (status >= 500) ++bucket.serverErrors;
    else if (status >= 400) ++bucket.clientErrors;
    ++bucket.latency[latencyBucket(ms)];
    bucket.maxMs = std::max(bucket.maxMs, ms);
  }

  Figures lastMinute() const {
    const std::int64_t now = nowSecond();
    Figures figures;
    std::array<std::uint64_t, kLatencyBuckets> latency{};
    const std::lock_guard lock(mutex_);
    for (const Bucket& bucket : buckets_) {
      // Skips slots that were not reused lately: at second 125, seconds 66 to 125 count and 65
      // does not. `now` is read before the lock, so a slot may already belong to a later second.
      if (bucket.second <= now - kSeconds || bucket.second > now) continue;
      figures.requests += bucket.requests;
      figures.serverErrors += bucket.serverErrors;
      figures.clientErrors += bucket.clientErrors;
      figures.maxMs = std::max(figures.maxMs, bucket.maxMs);
      for (std::size_t i = 0; i < kLatencyBuckets; ++i) latency[i] += bucket.latency[i];
    }
    figures.p50Ms = percentile(latency, figures.requests, 0.50);
    figures.p99Ms = percentile(latency, figures.requests, 0.99);
    return figures;
  }

 private:
  static constexpr std::int64_t kSeconds = 60;
  static constexpr std::size_t kLatencyBuckets = 64;
  static constexpr double kFirstEdgeMs = 0.01;
  static constexpr double kGrowth = 1.25;

  struct Bucket {
    std::int64_t second = -1;
    std::uint64_t requests = 0;
    std::uint64_t serverErrors = 0;
    std::uint64_t clientErrors = 0;
    double maxMs = 0;
    std::array<std::uint64_t, kLatencyBuckets> latency{};
  };

  static std::int64_t nowSecond() {
    return std::chrono::duration_cast<std::chrono::seconds>(SteadyClock::now().time_since_epoch()).count();
  }
  static std::size_t latencyBucket(double ms) {
    // Written as a negation so that NaN lands in the first bucket too, along with zero.
    if (!(ms > kFirstEdgeMs)) return 0;
    // Bucket i ends at 0.01 * 1.25^i ms. For 1 ms, log(100) / log(1.25) is about 20.6, so bucket
    // 21, which ends near 1.08 ms. The last bucket, 63, takes whatever is longer as well; its edge
    // is near 12.7 s, and percentile reports no more than that.
    const double index = std::ceil(std::log(ms / kFirstEdgeMs) / std::log(kGrowth));
    return std::min(kLatencyBuckets - 1, static_cast<std::size_t>(index));
  }
  /// The upper edge of the bucket holding the `share` quantile.
  static double percentile(const std::array<std::uint64_t, kLatencyBuckets>& latency, std::uint64_t total,
                           double share) {
    if (total == 0) return 0;
    // The rank of the wanted answer, rounded up: of 3 answers the median is number 2, and of 10
    // the 0.99 quantile is number 10. The loop then walks the buckets until that many answers have
    // been seen.
    const auto wanted = static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(total)));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kLatencyBuckets; ++i) {
      seen += latency[i];
      if (seen >= wanted) return kFirstEdgeMs * std::pow(kGrowth, static_cast<double>(i));
    }
    return kFirstEdgeMs * std::pow(kGrowth, static_cast<double>(kLatencyBuckets - 1));
  }

  mutable std::mutex mutex_;
  std::array<Bucket, kSeconds> buckets_{};
};

// One open port with its routes and figures. Accept handlers and connections keep references to
// it, so it must stay at one address; HttpServer::Impl therefore holds it by unique_ptr.
struct Listener {
  Listener(asio::io_context& context, Router chosen) : routes(std::move(chosen)), acceptor(context) {}
  Router routes;
  tcp::acceptor acceptor;
  // Built from the acceptor's executor, so it must be declared after the acceptor. Both then run
  // their handlers on the same thread.
  asio::steady_timer retry{acceptor.get_executor()};
  int port = 0;
  MinuteFigures figures;
};

/// The "Date" header's value, formatted once a second per thread.
const std::string& httpDate() {
  // Per-thread copies need no lock. The returned reference holds good until the same thread calls
  // again in a later second.
  thread_local std::time_t formattedAt = 0;
  thread_local std::string text;
  const std::time_t now = std::time(nullptr);
  if (now != formattedAt) {
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[40];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    text.assign(buffer, length);
    formattedAt = now;
  }
  return text;
}

// A line break inside a name or value would end the header line and start another one, so send()
// leaves such a header out.
bool isHeaderText(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

/// The address a trusted proxy appended last to X-Forwarded-For, written the usual way;
/// empty when it is missing or not an address.
std::string forwardedClient(std::string_view forwardedFor) {
  // From "a, b, c" this takes "c". The entries before it may have come with the client's own
  // request and say nothing reliable about it.
  const std::size_t comma = forwardedFor.rfind(',');
  std::string_view last = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
  while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
  while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
  boost::system::error_code failure;
  const auto address = asio::ip::make_address(std::string(last), failure);
  return failure ? std::string() : address.to_string();
}

Response runHandler(const Router::Route& route, const Request& request) {
  try {
    return route.handler(request);
  } catch (const std::exception& error) {
    errorLog().write("petalia-server: " + request.method + ' ' + request.path + ": " + error.what());
  } catch (...) {
    errorLog().write("petalia-server: " + request.method + ' ' + request.path + ": unknown failure");
  }
  return Response::text(500, "Internal Server Error\n");
}

class Connection;

/// What every connection of one HttpServer shares.
///
/// Under pressure, near the cap of all connections or of one address, the connections that
/// wait for a request (idle keep-alive ones, and those whose head or body is still coming) give
/// way, the longest waiting first, so that a new connection is taken even when the server is
/// full; those that are being answered are never closed for another. The time a connection
/// may wait for its next request shrinks as the pressure grows.
struct Shared {
  explicit Shared(Limits chosen)
      : limits(chosen), workers(chosen.workerThreads), sideWorkers(chosen.sideThreads, kSideNiceness) {}

  /// How much lower the side pool's threads run.
  static constexpr int kSideNiceness = 10;
  /// Above this share of a cap, the time to wait for a request shrinks towards kLeastHeadTime.
  static constexpr double kPressureFrom = 0.5;
  static constexpr std::chrono::milliseconds kLeastHeadTime{1000};

  using Waiting = std::list<std::weak_ptr<Connection>>;
  struct Seat {
    Waiting::iterator inAll;
    Waiting::iterator inAddress;
    bool waiting = false;
    bool released = false;  ///< its place was given to another connection
  };
  struct Address {
    std::size_t open = 0;
    Waiting waiting;  ///< longest waiting first
  };

  /// Takes a place for a connection from `address`. At a cap, the longest waiting connection
  /// of that address (for its cap) or of all (for the total) gives its place and is returned
  /// in `closing`, to be closed once the lock is given back; false when every connection at the
  /// cap is being answered.
  bool admit(const std::string& address, std::vector<std::shared_ptr<Connection>>& closing);
  /// Gives back the place of `connection` (unless it gave it away already).
  void release(const std::string& address, Seat& seat);
  /// The connection waits for a request from now on, and may give its place to a newer one.
  void waiting(const std::string& address, Seat& seat, const std::shared_ptr<Connection>& connection);
  /// The connection's request is complete; it keeps its place until it is answered.
  void working(const std::string& address, Seat& seat);
  /// How long a connection from `address` may take for its next request head now.
  std::chrono::milliseconds headTime(const std::string& address);

  [[nodiscard]] bool trusted(const std::string& address) const {
    // Compares text, so a listed proxy must be written exactly as the peer's address prints.
    return std::find(limits.trustedProxies.begin(), limits.trustedProxies.end(), address) != limits.trustedProxies.end();
  }

  Limits limits;
  mutable std::mutex addressMutex;
  std::unordered_map<std::string, Address> perAddress;
  Waiting allWaiting;  ///< longest waiting first
  std::size_t open = 0;
  std::atomic<std::size_t> inFlight{0};
  WorkerPool workers;
  WorkerPool sideWorkers;

 private:
  // Takes the longest waiting connection of `from` out of both lists; false when there is none.
  bool giveWay(Waiting& from, std::vector<std::shared_ptr<Connection>>& closing);
  void unlink(const std::string& address, Seat& seat);
};

/// One accepted connection, on one event thread: reads a request, answers it, and waits for
/// the next while the client keeps it open.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Shared& server, Listener& listener, tcp::socket socket, std::string address)
      : server_(server),
        listener_(listener),
        stream_(std::move(socket)),
        address_(std::move(address)),
        trustedPeer_(server.trusted(address_)),
        reader_(listener.routes, server.limits.mostHeadBytes) {}
  ~Connection() { server_.release(address_, seat_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void start() { waitForRequest(); }

  /// Closes the connection from its own event thread, for a newer one that took its place.
  void giveWay() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
  }

  Shared::Seat& seat() { return seat_; }
  [[nodiscard]] const std::string& address() const { return address_; }

 private:
  /// Reads are small while a head comes (most heads fit; an idle connection keeps little)
  /// and larger for bodies.
  static constexpr std::size_t kHeadReadBytes = 1024;
  static constexpr std::size_t kBodyReadBytes = 16384;
  /// A connection waiting for its next request keeps at most this much buffer.
  static constexpr std::size_t kKeptBufferBytes = 4096;
  /// After a closing answer, what the client still sends is read and dropped for this long
  /// (up to kMostDrainedBytes), so that closing does not reset the connection before the
  /// client has read the answer.
  static constexpr std::chrono::seconds kDrainTime{1};
  static constexpr std::size_t kMostDrainedBytes = 1 << 20;

  void waitForRequest() {
    if (buffer_.size() == 0 && buffer_.capacity() > kKeptBufferBytes) buffer_.shrink_to_fit();
    reader_.reset();
    bodyTimed_ = false;
    server_.waiting(address_, seat_, shared_from_this());
    stream_.expires_after(server_.headTime(address_));
    process();
  }

  void process() {
    if (buffer_.size() > 0) {
      const auto* data = static_cast<const char*>(buffer_.data().data());
      buffer_.consume(reader_.feed(std::string_view(data, buffer_.size())));
    }
    switch (reader_.state()) {
      case RequestReader::State::head:
      case RequestReader::State::body:
        if (reader_.state() == RequestReader::State::body) timeBody();
        readMore();
        return;
      case RequestReader::State::continue100:
        timeBody();
        sendContinue();
        return;
      case RequestReader::State::complete:
        dispatch();
        return;
      case RequestReader::State::answer:
        headReadAt_ = SteadyClock::now();
        server_.working(address_, seat_);
        send(reader_.answer());
        return;
    }
  }

  void timeBody() {
    // Set once per request; otherwise each piece of the body would extend the deadline.
    if (bodyTimed_) return;
    bodyTimed_ = true;
    stream_.expires_after(server_.limits.bodyDeadline);
  }

  void readMore() {
    const bool head = reader_.state() == RequestReader::State::head;
    stream_.async_read_some(buffer_.prepare(head ? kHeadReadBytes : kBodyReadBytes),
                            [self = shared_from_this()](boost::beast::error_code failure, std::size_t length) {
                              if (failure) return self->close();
                              self->buffer_.commit(length);
                              self->process();
                            });
  }

  void sendContinue() {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                      [self = shared_from_this()](boost::beast::error_code failure, std::size_t) {
                        if (failure) return self->close();
                        // The reader moves on only after the interim answer is written, so this
                        // must come before process().
                        self->reader_.continued();
                        self->process();
                      });
  }

  Request takeRequest() {
    Request request = reader_.takeRequest(address_);
    // For other peers the header is ignored and the socket's own address stands.
    if (trustedPeer_) {
      std::string client = forwardedClient(request.header("X-Forwarded-For"));
      if (!client.empty()) request.remoteAddress = std::move(client);
    }
    return request;
  }

  void dispatch() {
    headReadAt_ = SteadyClock::now();
    server_.working(address_, seat_);
    const Router::Route& route = *reader_.route();
    stream_.expires_never();
    if (route.options.runs == Runs::onEventLoop) {
      send(runHandler(route, takeRequest()));
      return;
    }
    ++server_.inFlight;
    WorkerPool& pool = route.options.runs == Runs::onSidePool ? server_.sideWorkers : server_.workers;
    pool.post([self = shared_from_this(), &route, request = takeRequest()] {
      Response response = runHandler(route, request);
      asio::post(self->stream_.get_executor(), [self, response = std::move(response)] {
        --self->server_.inFlight;
        self->send(response);
      });
    });
  }

  void send(const Response& response) {
    keepOpen_ = reader_.keepAlive() && !response.close;
    const std::string_view reason = reasonPhrase(response.status);
    // Keeps its capacity for the next answer. The text is a member because it must stay unchanged
    // until async_write has finished.
    out_.clear();
    out_.reserve(160 + response.body.size());
    out_ += reader_.version() == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    out_ += std::to_string(response.status);
    out_ += ' ';
    out_.append(reason.data(), reason.size());
    out_ += "\r\nDate: ";
    out_ += httpDate();
    if (!response.contentType.empty() && isHeaderText(response.contentType)) {
      out_ += "\r\nContent-Type: ";
      out_ += response.contentType;
    }
    out_ += "\r\nContent-Length: ";
    out_ += std::to_string(response.body.size());
    for (const auto& [name, value] : response.headers) {
      if (!isHeaderText(name) || !isHeaderText(value)) continue;
      out_ += "\r\n";
      out_ += name;
      out_ += ": ";
      out_ += value;
    }
    // HTTP/1.1 stays open unless told otherwise and HTTP/1.0 closes unless told otherwise, so only
    // the departure from each default is announced.
    if (!keepOpen_) out_ += "\r\nConnection: close";
    else if (reader_.version() == 10) out_ += "\r\nConnection: keep-alive";
    out_ += "\r\n\r\n";
    out_ += response.body;
    listener_.figures.record(response.status,
                             std::chrono::duration<double, std::milli>(SteadyClock::now() - headReadAt_).count());
    stream_.expires_after(server_.limits.writeDeadline);
    asio::async_write(stream_, asio::buffer(out_), [self = shared_from_this()](boost::beast::error_code failure, std::size_t) {
      if (failure) return self->close();
      if (self->keepOpen_) return self->waitForRequest();
      self->drainAndClose();
    });
  }

  void drainAndClose() {
    boost::beast::error_code ignored;
    // Ends the sending side only; the client sees the end of the answer while its own data is
    // still being read.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    buffer_.clear();
    stream_.expires_after(kDrainTime);
    drain();
  }

  void drain() {
    stream_.async_read_some(buffer_.prepare(kBodyReadBytes),
                            [self = shared_from_this()](boost::beast::error_code failure, std::size_t length) {
                              self->drained_ += length;
                              self->buffer_.clear();
                              // The end of the client's data and the expired deadline both arrive
                              // as a failure. The limit itself still passes: 64 full reads of
                              // 16384 bytes make exactly 1 MiB, and the next byte closes.
                              if (failure || self->drained_ > kMostDrainedBytes) return self->close();
                              self->drain();
                            });
  }

  void close() {
    boost::beast::error_code ignored;
    stream_.socket().close(ignored);
  }

  Shared& server_;
  Listener& listener_;
  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::string address_;
  Shared::Seat seat_;
  bool trustedPeer_;
  RequestReader reader_;
  std::string out_;
  SteadyClock::time_point headReadAt_;
  std::size_t drained_ = 0;
  bool bodyTimed_ = false;
  bool keepOpen_ = false;
};

bool Shared::giveWay(Waiting& from, std::vector<std::shared_ptr<Connection>>& closing) {
  for (const std::weak_ptr<Connection>& candidate : from) {
    // One that is being destroyed unlinks itself once it gets the lock.
    std::shared_ptr<Connection> oldest = candidate.lock();
    if (!oldest) continue;
    Seat& seat = oldest->seat();
    const std::string& address = oldest->address();
    unlink(address, seat);
    seat.released = true;
    Address& entry = perAddress[address];
    if (--entry.open == 0) perAddress.erase(address);
    --open;
    // Held until the lock is given back: were it the last hold, its destructor takes the lock.
    closing.push_back(std::move(oldest));
    return true;
  }
  return false;
}

void Shared::unlink(const std::string& address, Seat& seat) {
  if (!seat.waiting) return;
  seat.waiting = false;
  allWaiting.erase(seat.inAll);
  const auto found = perAddress.find(address);
  if (found != perAddress.end()) found->second.waiting.erase(seat.inAddress);
}

bool Shared::admit(const std::string& address, std::vector<std::shared_ptr<Connection>>& closing) {
  const std::lock_guard lock(addressMutex);
  const auto known = perAddress.find(address);
  if (known != perAddress.end() && known->second.open >= limits.mostConnectionsPerAddress &&
      !giveWay(known->second.waiting, closing)) {
    return false;
  }
  if (open >= limits.mostConnections && !giveWay(allWaiting, closing)) return false;
  ++perAddress[address].open;
  ++open;
  return true;
}

void Shared::release(const std::string& address, Seat& seat) {
  const std::lock_guard lock(addressMutex);
  if (seat.released) return;
  unlink(address, seat);
  const auto found = perAddress.find(address);
  if (found != perAddress.end() && --found->second.open == 0) perAddress.erase(found);
  --open;
}

void Shared::waiting(const std::string& address, Seat& seat, const std::shared_ptr<Connection>& connection) {
  const std::lock_guard lock(addressMutex);
  if (seat.released || seat.waiting) return;
  const auto found = perAddress.find(address);
  if (found == perAddress.end()) return;
  seat.inAll = allWaiting.insert(allWaiting.end(), connection);
  seat.inAddress = found->second.waiting.insert(found->second.waiting.end(), connection);
  seat.waiting = true;
}

void Shared::working(const std::string& address, Seat& seat) {
  const std::lock_guard lock(addressMutex);
  unlink(address, seat);
}

std::chrono::milliseconds Shared::headTime(const std::string& address) {
  double pressure = 0;
  {
    const std::lock_guard lock(addressMutex);
    pressure = static_cast<double>(open) / static_cast<double>(std::max<std::size_t>(1, limits.mostConnections));
    const auto found = perAddress.find(address);
    if (found != perAddress.end()) {
      pressure = std::max(pressure, static_cast<double>(found->second.open) /
                                        static_cast<double>(std::max<std::size_t>(1, limits.mostConnectionsPerAddress)));
    }
  }
  if (pressure <= kPressureFrom) return limits.headDeadline;
  // From the whole time at half a cap down to the least at the cap, in a straight line.
  const double share = std::clamp((1.0 - pressure) / (1.0 - kPressureFrom), 0.0, 1.0);
  const auto full = static_cast<double>(limits.headDeadline.count());
  const auto least = static_cast<double>(std::min(kLeastHeadTime, limits.headDeadline).count());
  return std::chrono::milliseconds(static_cast<std::int64_t>(least + (full - least) * share));
}

}  // namespace

struct HttpServer::Impl {
  explicit Impl(Limits chosen) : shared(chosen) {
    int count = chosen.eventThreads;
    // Half the cores, from 1 to 4: 2 cores give 1 thread, 8 or more give 4, and an unknown count,
    // reported as 0, gives 1.
    if (count <= 0) count = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1U, 4U));
    for (int i = 0; i < count; ++i) {
      contexts.push_back(std::make_unique<asio::io_context>(1));
      // Without a guard, run() would return as soon as its context had nothing to do, for example
      // before its first connection.
      guards.emplace_back(contexts.back()->get_executor());
    }
  }

  void accept(Listener& listener);
  void accepted(Listener& listener, tcp::socket socket);

  // Declared first and so destroyed last: connections that go with their contexts still call
  // Shared::release().
  Shared shared;
  std::atomic<std::size_t> nextContext{0};
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
  std::vector<std::unique_ptr<Listener>> listeners;
  std::vector<std::thread> eventThreads;
  bool started = false;
  bool stopped = false;
};

void HttpServer::Impl::accept(Listener& listener) {
  // Chooses the context of the new socket. The handler itself runs on the acceptor's context, the
  // first one, whichever thread the socket will belong to.
  asio::io_context& target = *contexts[nextContext++ % contexts.size()];
  listener.acceptor.async_accept(target, [this, &listener](boost::system::error_code failure, tcp::socket socket) {
    // The second test catches an accept that had already succeeded when stop() closed the
    // acceptor.
    if (failure == asio::error::operation_aborted || !listener.acceptor.is_open()) return;
    if (failure) {
      // Out of descriptors or a passing network error: try again shortly instead of spinning.
      listener.retry.expires_after(std::chrono::milliseconds(20));
      listener.retry.async_wait([this, &listener](boost::system::error_code waited) {
        if (!waited) accept(listener);
      });
      return;
    }
    accepted(listener, std::move(socket));
    accept(listener);
  });
}

void HttpServer::Impl::accepted(Listener& listener, tcp::socket socket) {
  boost::system::error_code failure;
  const auto peer = socket.remote_endpoint(failure);
  if (failure) return;
  std::string address = peer.address().to_string();
  std::vector<std::shared_ptr<Connection>> closing;
  const bool admitted = shared.admit(address, closing);
  for (const auto& connection : closing) connection->giveWay();
  if (!admitted) {
    socket.close(failure);
    return;
  }
  // Without TCP_NODELAY small answers wait for the client's delayed ACK.
  socket.set_option(tcp::no_delay(true), failure);
  auto executor = socket.get_executor();
  auto connection = std::make_shared<Connection>(shared, listener, std::move(socket), std::move(address));
  asio::post(executor, [connection] { connection->start(); });
}

HttpServer::HttpServer(Limits limits) : impl_(std::make_unique<Impl>(limits)) {}

HttpServer::~HttpServer() { stop(); }

int HttpServer::listen(const std::string& host, int port, Router routes) {
  // Later calls read the list of listeners without a lock, so it must not grow once the event
  // threads run.
  if (impl_->started) throw std::runtime_error("listen() after start()");
  auto listener = std::make_unique<Listener>(*impl_->contexts.front(), std::move(routes));
  boost::system::error_code failure;
  tcp::endpoint endpoint;
  const auto address = asio::ip::make_address(host, failure);
  if (!failure) {
    endpoint = tcp::endpoint(address, static_cast<unsigned short>(port));
  } else {
    tcp::resolver resolver(*impl_->contexts.front());
    // A name may resolve to several addresses; only the first is used.
    const auto found = resolver.resolve(host, std::to_string(port), failure);
    if (failure || found.empty()) throw std::runtime_error("cannot resolve " + host);
    endpoint = found.begin()->endpoint();
  }
  auto& acceptor = listener->acceptor;
  acceptor.open(endpoint.protocol(), failure);
  // Lets a restarted server bind again while old connections of the port linger in TIME_WAIT.
  // After a failed step the remaining ones are skipped, so the message below names the first
  // failure.
  if (!failure) acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
  if (!failure) acceptor.bind(endpoint, failure);
  if (!failure) acceptor.listen(asio::socket_base::max_listen_connections, failure);
  if (failure) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + failure.message());
  }
  // With port 0 the system picks a free port, so the real number is read back from the socket.
  listener->port = acceptor.local_endpoint().port();
  const int bound = listener->port;
  impl_->listeners.push_back(std::move(listener));
  return bound;
}

void HttpServer::start() {
  if (impl_->started) return;
  impl_->started = true;
  // The first accepts are set up before the event threads exist, so nothing else touches the
  // acceptors meanwhile.
  for (auto& listener : impl_->listeners) impl_->accept(*listener);
  for (auto& context : impl_->contexts) {
    impl_->eventThreads.emplace_back([&context = *context] { context.run(); });
  }
}

void HttpServer::stop(std::chrono::milliseconds grace) {
  Impl& impl = *impl_;
  if (impl.stopped) return;
  impl.stopped = true;
  if (impl.started) {
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool closed = false;
    asio::post(*impl.contexts.front(), [&] {
      for (auto& listener : impl.listeners) {
        boost::system::error_code ignored;
        listener->acceptor.close(ignored);
        listener->retry.cancel();
      }
      const std::lock_guard lock(doneMutex);
      closed = true;
      doneWake.notify_all();
    });
    {
      std::unique_lock lock(doneMutex);
      doneWake.wait(lock, [&] { return closed; });
    }
    const auto until = SteadyClock::now() + grace;
    while (impl.shared.inFlight > 0 && SteadyClock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  impl.shared.workers.stop();
  impl.shared.sideWorkers.stop();
  impl.guards.clear();
  for (auto& context : impl.contexts) context->stop();
  for (auto& thread : impl.eventThreads) thread.join();
  impl.eventThreads.clear();
  // Connections live in the handlers the contexts still hold; they go with the contexts.
  impl.listeners.clear();
  impl.contexts.clear();
}

Figures HttpServer::lastMinute(int port) const {
  Figures figures;
  // An unknown port leaves the figures at zero. The open connections added below are counted over
  // the whole server, not per port.
  for (const auto& listener : impl_->listeners) {
    if (listener->port == port) figures = listener->figures.lastMinute();
  }
  figures.openConnections = openConnections();
  return figures;
}

std::size_t HttpServer::openConnections() const {
  const std::lock_guard lock(impl_->shared.addressMutex);
  return impl_->shared.open;
}

std::size_t HttpServer::waitingConnections() const {
  const std::lock_guard lock(impl_->shared.addressMutex);
  return impl_->shared.allWaiting.size();
}

}  // namespace petalia::server::http
