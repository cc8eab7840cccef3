#include "server/console/ConsoleHttp.h"

#include <algorithm>

namespace petalia::server::console {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::string encodeFormComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

std::string ConsoleRequest::header(const std::string& lowerCaseName) const {
  const auto found = headers.find(lowerCaseName);
  return found == headers.end() ? std::string() : found->second;
}

std::string ConsoleRequest::queryValue(std::string_view name) const {
  return http::formValue(query, name);
}

std::string ConsoleRequest::formValue(std::string_view name) const {
  return http::formValue(body, name);
}

std::optional<std::string> ConsoleRequest::cookie(std::string_view name) const {
  const std::string cookies = header("cookie");
  std::string_view rest = cookies;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    const std::string_view pair = trimmed(rest.substr(0, semicolon));
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    if (trimmed(pair.substr(0, equals)) == name) return std::string(trimmed(pair.substr(equals + 1)));
  }
  return std::nullopt;
}

void ConsoleResponse::setHeader(std::string name, std::string value) {
  for (auto& [existing, existingValue] : headers) {
    if (equalsIgnoringCase(existing, name)) {
      existingValue = std::move(value);
      return;
    }
  }
  headers.emplace_back(std::move(name), std::move(value));
}

std::string ConsoleResponse::header(std::string_view name) const {
  for (const auto& [existing, value] : headers) {
    if (equalsIgnoringCase(existing, name)) return value;
  }
  return {};
}

}  // namespace petalia::server::console
