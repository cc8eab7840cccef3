#pragma once
// multipart/form-data bodies (the profile picture upload), parsed defensively: a body that
// does not follow the format is refused as a whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace petalia::server::http {

struct FormPart {
  std::string name;      ///< the Content-Disposition's name
  std::string fileName;  ///< its filename; empty when none was given
  std::string contentType;
  std::string content;
};

/// The parts of `body`, whose `contentType` header names the boundary. nullopt when the
/// type is not multipart/form-data, the boundary is missing or too long, a part is
/// malformed, the closing delimiter is missing, or there are more than `mostParts` parts.
std::optional<std::vector<FormPart>> parseMultipart(std::string_view contentType, std::string_view body,
                                                    std::size_t mostParts = 16);

/// The first part called `name`; null when there is none.
const FormPart* findPart(const std::vector<FormPart>& parts, std::string_view name);

}  // namespace petalia::server::http
