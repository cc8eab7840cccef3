#pragma once
// The console's view of HTTP: one request in, one response out, independent of the transport
// that carries them, so the pages can be tested without a socket.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/http/HttpServer.h"

namespace petalia::server::console {

struct ConsoleRequest {
  std::string method;  ///< "GET", "POST", ...
  std::string path;    ///< without the query
  std::string query;   ///< the raw text after "?", still encoded
  /// Header names in lower case; the first of a repeated header.
  std::map<std::string, std::string> headers;
  std::string body;
  /// The peer's address, for rate limits.
  std::string remoteAddress;

  [[nodiscard]] std::string header(const std::string& lowerCaseName) const;
  /// A query parameter, decoded; empty when missing.
  [[nodiscard]] std::string queryValue(std::string_view name) const;
  /// A field of an application/x-www-form-urlencoded body, decoded; empty when missing.
  [[nodiscard]] std::string formValue(std::string_view name) const;
  /// A cookie of the Cookie header; nullopt when missing.
  [[nodiscard]] std::optional<std::string> cookie(std::string_view name) const;
};

struct ConsoleResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  void setHeader(std::string name, std::string value);
  [[nodiscard]] std::string header(std::string_view name) const;
};

/// The HTTP layer's decoding of one form or query component.
using http::decodeFormComponent;
/// The HTTP layer's escaping of text shown on a page.
using http::htmlEscape;
/// Encodes a value for a query or form ("%XX" for everything but letters, digits and -._~).
std::string encodeFormComponent(std::string_view text);

}  // namespace petalia::server::console
