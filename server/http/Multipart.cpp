/*
 * Splits a multipart/form-data body into named parts, or refuses it as a whole. parseMultipart
 * takes the boundary from the content type and steps from delimiter to delimiter, handing each
 * part's header lines to parsePartHead. Both read parameters through headerParameter. Names, types
 * and contents are copied into the result, so it does not depend on the body staying alive.
 */
#include "server/http/Multipart.h"

#include <algorithm>
#include <cctype>

namespace petalia::server::http {
namespace {

std::string lower(std::string_view text) {
  std::string result(text);
  // std::tolower is undefined for negative values, so bytes above 127 must arrive as unsigned
  // char.
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

/// The parameter `name` of a header value such as `form-data; name="a"; filename="b"`.
/// Quoted values end at the next quote (backslash escapes are kept as they stand).
std::optional<std::string> headerParameter(std::string_view value, std::string_view name) {
  // The search starts behind the first ';', so the leading value itself is never taken for a
  // parameter; without any ';' the loop is skipped.
  std::size_t at = value.find(';');
  while (at != std::string_view::npos && at < value.size()) {
    ++at;
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    const std::size_t keyEnd = std::min(value.find_first_of("=;", at), value.size());
    const std::string key = lower(trim(value.substr(at, keyEnd - at)));
    at = keyEnd;
    // A key without '=' is passed over. `at` must stand on a ';' or at the end here, because the
    // loop's first step moves past that character.
    if (at == value.size() || value[at] == ';') continue;
    ++at;  // '='
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    std::string found;
    if (at < value.size() && value[at] == '"') {
      const std::size_t close = value.find('"', at + 1);
      if (close == std::string_view::npos) return std::nullopt;
      found = std::string(value.substr(at + 1, close - at - 1));
      // A ';' inside the quotes does not split the value: `name="a;b"` gives `a;b`. Text between
      // the closing quote and the next ';' is ignored.
      at = value.find(';', close);
    } else {
      const std::size_t end = std::min(value.find(';', at), value.size());
      found = std::string(trim(value.substr(at, end - at)));
      at = end;
    }
    // Keys were lower-cased above, so `name` must be passed in lower case to match.
    if (key == name) return found;
  }
  return std::nullopt;
}

// Succeeds only if a form-data Content-Disposition with a name was among the lines. On false
// `part` may be half filled, and the caller drops it.
bool parsePartHead(std::string_view head, FormPart& part) {
  bool disposition = false;
  std::size_t start = 0;
  while (start < head.size()) {
    std::size_t end = head.find("\r\n", start);
    // The last line has no line break, since the caller cuts the head just before the blank line.
    // `start` then ends up past the head's size, which ends the loop.
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(start, end - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string name = lower(trim(line.substr(0, colon)));
    const std::string_view value = trim(line.substr(colon + 1));
    if (name == "content-disposition") {
      if (lower(trim(value.substr(0, value.find(';')))) != "form-data") return false;
      const auto fieldName = headerParameter(value, "name");
      if (!fieldName) return false;
      part.name = *fieldName;
      part.fileName = headerParameter(value, "filename").value_or("");
      disposition = true;
    } else if (name == "content-type") {
      part.contentType = std::string(value);
    }
    start = end + 2;
  }
  return disposition;
}

}  // namespace

std::optional<std::vector<FormPart>> parseMultipart(std::string_view contentType, std::string_view body,
                                                    std::size_t mostParts) {
  if (lower(trim(contentType.substr(0, contentType.find(';')))) != "multipart/form-data") return std::nullopt;
  const auto boundary = headerParameter(contentType, "boundary");
  // RFC 2046: 1 to 70 characters.
  if (!boundary || boundary->empty() || boundary->size() > 70) return std::nullopt;
  const std::string delimiter = "--" + *boundary;
  // The line break before a delimiter belongs to the delimiter, not to the content. With boundary
  // `X`, the bytes `hi\r\n--X--` give the content `hi`.
  const std::string innerDelimiter = "\r\n" + delimiter;

  // A preamble before the first delimiter is allowed and ignored.
  std::size_t at = 0;
  if (body.substr(0, delimiter.size()) == delimiter) {
    at = delimiter.size();
  } else {
    at = body.find(innerDelimiter);
    if (at == std::string_view::npos) return std::nullopt;
    at += innerDelimiter.size();
  }
  std::vector<FormPart> parts;
  for (;;) {
    // `at` stands just behind a delimiter here: "--" closes the body and whatever follows is
    // ignored, a line break opens another part. A body cut off at this point gives an empty piece
    // and is refused by the next check.
    if (body.substr(at, 2) == "--") return parts;
    // The count is checked only when another part opens, so exactly `mostParts` parts followed by
    // the closing delimiter are accepted.
    if (body.substr(at, 2) != "\r\n" || parts.size() == mostParts) return std::nullopt;
    at += 2;
    const std::size_t headEnd = body.find("\r\n\r\n", at);
    if (headEnd == std::string_view::npos) return std::nullopt;
    FormPart part;
    if (!parsePartHead(body.substr(at, headEnd - at), part)) return std::nullopt;
    const std::size_t contentStart = headEnd + 4;
    const std::size_t contentEnd = body.find(innerDelimiter, contentStart);
    if (contentEnd == std::string_view::npos) return std::nullopt;
    part.content = std::string(body.substr(contentStart, contentEnd - contentStart));
    parts.push_back(std::move(part));
    at = contentEnd + innerDelimiter.size();
  }
}

// The result points into `parts`: it is valid only while that vector lives and is not changed.
// Names are compared case-sensitively.
const FormPart* findPart(const std::vector<FormPart>& parts, std::string_view name) {
  for (const FormPart& part : parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

}  // namespace petalia::server::http
