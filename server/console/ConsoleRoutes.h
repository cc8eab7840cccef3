#pragma once
// The console as a further listening address of the server's HTTP layer.

#include "server/Server.h"

#include <string>

namespace petalia::server::console {

/// Serves the console on `host`:`port` (0 picks a free one), editing `settingsFile` (empty:
/// the server runs on built-in defaults and there is nothing to edit).
ExtraListener consoleListener(std::string host, int port, std::string settingsFile);

}  // namespace petalia::server::console
