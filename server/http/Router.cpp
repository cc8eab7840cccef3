#include "server/http/HttpServer.h"

#include "server/http/RequestReader.h"

#include <algorithm>
#include <cctype>

namespace petalia::server::http {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string decodeFormComponent(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string formValue(std::string_view encoded, std::string_view name) {
  std::size_t start = 0;
  while (start <= encoded.size()) {
    std::size_t end = encoded.find('&', start);
    if (end == std::string_view::npos) end = encoded.size();
    const std::string_view pair = encoded.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (!pair.empty() && decodeFormComponent(pair.substr(0, equals)) == name) {
      return equals == std::string_view::npos ? std::string() : decodeFormComponent(pair.substr(equals + 1));
    }
    start = end + 1;
  }
  return {};
}

std::string htmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string_view Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return {};
}

std::string Request::queryParameter(std::string_view name) const { return formValue(query, name); }

std::string Request::formField(std::string_view name) const { return formValue(body, name); }

Response Response::text(int status, std::string body, std::string contentType) {
  Response response;
  response.status = status;
  response.body = std::move(body);
  response.contentType = std::move(contentType);
  return response;
}

Response Response::redirect(std::string location, int status) {
  Response response;
  response.status = status;
  response.headers.emplace_back("Location", std::move(location));
  return response;
}

Router& Router::get(std::string path, Handler handler, RouteOptions options) {
  return add("GET", std::move(path), std::move(handler), options);
}

Router& Router::post(std::string path, Handler handler, RouteOptions options) {
  return add("POST", std::move(path), std::move(handler), options);
}

Router& Router::add(std::string method, std::string path, Handler handler, RouteOptions options) {
  Route route;
  route.method = std::move(method);
  route.prefix = !path.empty() && path.back() == '*';
  if (route.prefix) path.pop_back();
  route.path = std::move(path);
  route.options = options;
  route.handler = std::move(handler);
  routes_.push_back(std::move(route));
  return *this;
}

Router::Match Router::find(std::string_view method, std::string_view path) const {
  Match match;
  const Route* bestPrefix = nullptr;
  for (const Route& route : routes_) {
    const bool fits = route.prefix ? path.substr(0, route.path.size()) == route.path : path == route.path;
    if (!fits) continue;
    if (route.method != method) {
      match.pathKnown = true;
      continue;
    }
    if (!route.prefix) {
      match.route = &route;
      return match;
    }
    if (bestPrefix == nullptr || route.path.size() > bestPrefix->path.size()) bestPrefix = &route;
  }
  match.route = bestPrefix;
  return match;
}

Router& Router::refusals(std::function<Response(int status)> answer) {
  refusal_ = std::move(answer);
  return *this;
}

Response Router::refusal(int status) const {
  if (refusal_) {
    Response answer = refusal_(status);
    answer.status = status;
    return answer;
  }
  return Response::text(status, std::string(reasonPhrase(status)) + "\n");
}

std::size_t Router::mostBodyBytes() const {
  std::size_t most = 0;
  for (const Route& route : routes_) most = std::max(most, route.options.mostBodyBytes);
  return most;
}

}  // namespace petalia::server::http
