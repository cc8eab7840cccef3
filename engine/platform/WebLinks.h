#pragma once

#include "engine/net/HttpClient.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// True for addresses the browser or the store may be asked to open: http, https, mailto and
/// market schemes, with no blank or control byte anywhere. Anything else (file:, javascript:,
/// intent:, a bare path) is refused, so no outside text decides what runs on the machine.
[[nodiscard]] bool isOpenableUrl(std::string_view url);

/// Escapes text for HTML content and attribute values: & < > " ' become entities.
[[nodiscard]] std::string escapeHtml(std::string_view text);

/// A small page whose form posts `fields` to `actionUrl` as soon as it loads (with a button for
/// browsers that run no script). Empty when `actionUrl` is not http or https.
[[nodiscard]] std::string autoPostPage(std::string_view actionUrl, const std::vector<FormField>& fields);

}  // namespace engine
