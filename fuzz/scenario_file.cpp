// Feeds arbitrary text to the scenario reader: it never throws, says why it refuses, and what
// it accepts stays within the ranges a player's shop may have.
#include "catalogue/Experience.h"
#include "server/GameStrings.h"
#include "server/Scenario.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto scenario = petalia::server::parseScenario(text, error);
    if (!scenario) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (scenario->level && (*scenario->level < 1 || *scenario->level > petalia::catalogue::kHighestPlayerLevel)) std::abort();
    if (scenario->gold && *scenario->gold < 0) std::abort();
    if (scenario->ruby && *scenario->ruby < 0) std::abort();
    if (scenario->item && !petalia::server::parseItemString(*scenario->item)) std::abort();
    if (scenario->flower && !petalia::server::parsePlantString(*scenario->flower)) std::abort();
    return 0;
}
