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

std::optional<std::string> findFormField(std::string_view encoded, std::string_view name) {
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
  return std::nullopt;
}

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

std::string ConsoleRequest::header(const std::string& lowerCaseName) const {
  const auto found = headers.find(lowerCaseName);
  return found == headers.end() ? std::string() : found->second;
}

std::string ConsoleRequest::queryValue(std::string_view name) const {
  return findFormField(query, name).value_or(std::string());
}

std::string ConsoleRequest::formValue(std::string_view name) const {
  return findFormField(body, name).value_or(std::string());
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
