#pragma once
// Reads one request at a time from bytes as they arrive, under the layer's limits: the head's
// size, the route's method and body size. Every connection's bytes go through it, and so do
// the request parser's fuzz inputs. Knows nothing of sockets or time.

#include "server/http/HttpServer.h"

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <optional>
#include <string_view>

namespace petalia::server::http {

class RequestReader {
 public:
  enum class State {
    head,         ///< the head is not complete yet
    continue100,  ///< head accepted; the client waits for "100 Continue" before sending its body
    body,         ///< head accepted; the body is still arriving
    complete,     ///< a request for route() is ready: takeRequest()
    answer,       ///< answer answer() without calling a handler
  };

  /// The most a body may leave unparsed: a chunk's size line with its extensions, or the
  /// trailer. Beyond it the request is refused with 400.
  static constexpr std::size_t kMostPendingBodyBytes = 4096;

  /// `router` must outlive the reader.
  RequestReader(const Router& router, std::size_t mostHeadBytes);

  /// Starts on the next request of the connection.
  void reset();
  /// Feeds bytes that arrived; returns how many were used. Bytes not used must be offered
  /// again, with more behind them, once the state asks for more (head, body); in other states
  /// they belong to the next request.
  std::size_t feed(std::string_view bytes);
  /// After continue100: the interim answer was sent, the body may come.
  void continued() { state_ = State::body; }

  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] const Router::Route* route() const { return route_; }
  /// The answer for State::answer; its `close` says whether the connection can go on.
  [[nodiscard]] const Response& answer() const { return answer_; }
  /// Whether the client lets the connection stay open after this request.
  [[nodiscard]] bool keepAlive() const { return keepAlive_; }
  /// 10 for HTTP/1.0, 11 for HTTP/1.1; 11 until the head is read.
  [[nodiscard]] unsigned version() const { return version_; }
  /// The complete request (State::complete); leaves the reader to reset().
  Request takeRequest(std::string remoteAddress);

 private:
  void headDone();
  void refuse(int status, bool close);

  const Router& router_;
  std::size_t mostHeadBytes_;
  std::size_t mostRouteBody_ = 0;
  std::size_t headBytes_ = 0;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  State state_ = State::head;
  const Router::Route* route_ = nullptr;
  Response answer_;
  bool keepAlive_ = false;
  unsigned version_ = 11;
};

/// The standard reason phrase of an HTTP status code.
std::string_view reasonPhrase(int status);

}  // namespace petalia::server::http
