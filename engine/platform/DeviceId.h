#pragma once

#include "engine/platform/Random.h"
#include "engine/platform/Storage.h"

#include <string>

namespace engine {

/// The file in the private folder that keeps the desktop's device id.
inline constexpr const char* kDeviceIdFileName = "device.id";

/// A stable device id for machines that offer none: 32 lower-case hex digits drawn from
/// `random` on first use and kept in the private folder. A kept value that is not such an id
/// is replaced. When the file cannot be written the id still serves for this run.
[[nodiscard]] std::string loadOrCreateDeviceId(const FileStorage& storage, Random& random);

}  // namespace engine
