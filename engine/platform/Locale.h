#pragma once

#include "engine/platform/Storage.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A BCP 47 style locale name ("ko-KR") from a POSIX locale ("ko_KR.UTF-8", "ko_KR@euro",
/// "en_US"): the language in lower case, the region in upper case, joined by '-'. A name
/// already written with '-' is normalised the same way. Empty for "C", "POSIX", "" and
/// anything that is not letters.
[[nodiscard]] std::optional<std::string> localeFromPosix(std::string_view posixName);

/// The language and region pair from the platform ("ko", "KR") as a locale name.
[[nodiscard]] std::optional<std::string> localeFromParts(std::string_view language, std::string_view region);

/// The locale of the environment: the first usable of LC_ALL, LC_MESSAGES and LANG.
[[nodiscard]] std::optional<std::string> localeFromEnvironment(const EnvironmentLookup& env);

}  // namespace engine
