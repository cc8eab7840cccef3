#include "game/desktop/DesktopOfferwalls.h"

#include <memory>

#include "engine/platform/PlatformServices.h"
#include "game/app/Runtime.h"
#include "game/desktop/DesktopAds.h"
#include "protocol/Wire.h"

namespace petalia {

OfferwallSdks desktopOfferwalls() {
    auto adpopcornUser = std::make_shared<std::string>();
    OfferwallSdks sdks;
    sdks.adpopcornSetUserId = [adpopcornUser](const std::string& id) { *adpopcornUser = id; };
    sdks.adpopcornOpen = [adpopcornUser] {
        runtime().platform.openUrl(DesktopAds::offerwallUrl(protocol::offerwall::kAdpopcorn, *adpopcornUser));
    };
    sdks.nasOpen = [](const std::string& id) {
        runtime().platform.openUrl(DesktopAds::offerwallUrl(protocol::offerwall::kNas, id));
    };
    return sdks;
}

}  // namespace petalia
