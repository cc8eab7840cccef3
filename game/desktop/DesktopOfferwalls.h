#pragma once

#include "game/manager/OfferwallMgr.h"

namespace petalia {

/// The Adpopcorn and NAS offerwalls on the desktop: each opens our server's offerwall page of
/// that network for the user id given, in the browser.
[[nodiscard]] OfferwallSdks desktopOfferwalls();

}  // namespace petalia
