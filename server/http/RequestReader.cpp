/*
 * Turns the bytes of a connection into one request at a time, or into a ready refusal. feed()
 * drives a Beast parser until the head is complete, then headDone() looks up the route and picks
 * the next state; only the states head and body consume bytes. After continue100 the caller must
 * call continued() before feeding again, and after takeRequest() or an answer, reset() before the
 * next request.
 */
#include "server/http/RequestReader.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>

#include <algorithm>
#include <cctype>

namespace petalia::server::http {

namespace beasthttp = boost::beast::http;

// Beast returns views of string literals, so the result needs no owner; a code it does not know
// gives "<unknown-status>".
std::string_view reasonPhrase(int status) {
  const auto reason = beasthttp::obsolete_reason(static_cast<beasthttp::status>(status));
  return {reason.data(), reason.size()};
}

// The largest route body is worked out once, here, so the router must have all its routes by now.
RequestReader::RequestReader(const Router& router, std::size_t mostHeadBytes)
    : router_(router), mostHeadBytes_(mostHeadBytes), mostRouteBody_(router.mostBodyBytes()) {
  reset();
}

void RequestReader::reset() {
  // A Beast parser reads a single message, so each request gets a new one.
  parser_.emplace();
  // Clamped because the parser takes 32 bits: a limit of 4294967296 would otherwise wrap to 0.
  parser_->header_limit(static_cast<std::uint32_t>(std::min<std::size_t>(mostHeadBytes_, UINT32_MAX)));
  // The largest body of any route; the matched route's own limit is checked once the head is read.
  parser_->body_limit(mostRouteBody_);
  state_ = State::head;
  route_ = nullptr;
  answer_ = Response();
  keepAlive_ = false;
  version_ = 11;
  headBytes_ = 0;
}

void RequestReader::refuse(int status, bool close) {
  answer_ = router_.refusal(status);
  // Set after the router's answer is stored, so that the reader's decision overrides any `close`
  // the router's wording carries.
  answer_.close = close;
  state_ = State::answer;
}

void RequestReader::headDone() {
  const auto& head = parser_->get();
  keepAlive_ = head.keep_alive();
  version_ = head.version();
  const std::string_view target(head.target().data(), head.target().size());
  const std::string_view path = target.substr(0, target.find('?'));
  const std::string_view method(head.method_string().data(), head.method_string().size());
  const bool chunked = parser_->chunked();
  const auto declared = parser_->content_length();
  // "Content-Length: 0" counts as no body, so it passes even on a route that takes none.
  const bool hasBody = chunked || (declared && *declared > 0);
  const Router::Match match = router_.find(method, path);
  // A refused request with a body is answered and closed rather than read to its end.
  if (match.route == nullptr) {
    refuse(match.pathKnown ? 405 : 404, hasBody);
    return;
  }
  route_ = match.route;
  const std::size_t most = route_->options.mostBodyBytes;
  // A chunked body has no declared size, so on a route that takes bodies it passes here and is
  // measured in feed() as it arrives.
  if (hasBody && (most == 0 || (declared && *declared > most))) {
    refuse(413, true);
    return;
  }
  if (!hasBody) {
    state_ = State::complete;
    return;
  }
  const auto expect = head[beasthttp::field::expect];
  // The length is compared first because std::equal reads as many characters from the literal as
  // `expect` has. Only the client's side is lowered; the literal already is lower case.
  const bool waits = expect.size() == 12 && std::equal(expect.begin(), expect.end(), "100-continue", [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) == b;
                     });
  state_ = waits ? State::continue100 : State::body;
}

std::size_t RequestReader::feed(std::string_view bytes) {
  std::size_t used = 0;
  while (state_ == State::head || state_ == State::body) {
    boost::beast::error_code failure;
    const std::size_t taken =
        parser_->put(boost::asio::const_buffer(bytes.data() + used, bytes.size() - used), failure);
    used += taken;
    // The parser's own limit applies to the bytes it has not taken yet, not to the head as a
    // whole: a head fed in pieces is counted here.
    if (state_ == State::head) {
      headBytes_ += taken;
      // Bytes not taken count towards the limit but are not added to headBytes_, as they will be
      // offered again. With a limit of 16384, 10000 bytes taken and 7000 pending give 431. Once
      // the head is done, the rest belongs to what follows it.
      const std::size_t pending = parser_->is_header_done() ? 0 : bytes.size() - used;
      if (headBytes_ + pending > mostHeadBytes_) {
        refuse(431, true);
        break;
      }
    }
    if (failure == beasthttp::error::need_more) {
      // While a body comes, the parser keeps back only a chunk's size line, its extensions or
      // the trailer; a longer one would grow the connection's buffer without end.
      if (state_ == State::body && bytes.size() - used > kMostPendingBodyBytes) refuse(400, true);
      break;
    }
    // The limit errors are tested before the general failure below, which would turn them into
    // 400.
    if (failure == beasthttp::error::header_limit) {
      refuse(431, true);
      break;
    }
    if (failure == beasthttp::error::body_limit || failure == beasthttp::error::buffer_overflow) {
      refuse(413, true);
      break;
    }
    if (failure) {
      refuse(400, true);
      break;
    }
    if (state_ == State::head && parser_->is_header_done()) {
      headDone();
      // The parser must agree that no body follows; otherwise bytes it still expects would be read
      // as the next request.
      if (state_ == State::complete && !parser_->is_done()) refuse(400, true);
      // The loop condition decides: in state body the rest of these bytes is parsed in the same
      // call, any other state ends the loop.
      continue;
    }
    // The parser only knows the largest limit of all routes. If one route takes 4 KB and another
    // 128 KB, a chunked body of 5 KB for the first passes the parser and is stopped here.
    if (state_ == State::body && route_ != nullptr && parser_->get().body().size() > route_->options.mostBodyBytes) {
      refuse(413, true);
      break;
    }
    if (parser_->is_done()) {
      state_ = State::complete;
      break;
    }
    // Everything was taken but the body is unfinished: the state stays body until more bytes come.
    if (used == bytes.size()) break;
  }
  return used;
}

Request RequestReader::takeRequest(std::string remoteAddress) {
  auto message = parser_->release();
  Request request;
  request.method.assign(message.method_string().data(), message.method_string().size());
  request.target.assign(message.target().data(), message.target().size());
  const std::size_t question = request.target.find('?');
  // Only the first '?' splits: "/a?b=c?d" gives the path "/a" and the query "b=c?d". Without one,
  // substr takes the whole target.
  request.path = request.target.substr(0, question);
  if (question != std::string::npos) request.query = request.target.substr(question + 1);
  request.headers.reserve(8);
  for (const auto& field : message) {
    request.headers.emplace_back(std::string(field.name_string().data(), field.name_string().size()),
                                 std::string(field.value().data(), field.value().size()));
  }
  // Moved to spare copying a large body; the released message is not used afterwards.
  request.body = std::move(message.body());
  request.remoteAddress = std::move(remoteAddress);
  return request;
}

}  // namespace petalia::server::http
