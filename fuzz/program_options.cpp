// Feeds arbitrary command lines (arguments separated by NUL bytes) to the game's option parser:
// it either accepts them or names an error, and never accepts a dump frame below 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/ProgramOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    const petalia::ProgramOptionsResult parsed = petalia::parseProgramOptions(args);
    if (!parsed.options) {
        if (parsed.error.empty()) std::abort();
        return 0;
    }
    for (const auto& dump : parsed.options->dumps) {
        if (dump.frame < 0 || dump.path.empty()) std::abort();
    }
    for (const int frame : parsed.options->backKeys) {
        if (frame < 0) std::abort();
    }
    return 0;
}
