// The desktop's user-dirs.dirs file is the user's to write: whatever it holds, the pictures
// folder read from it is absolute and normalised, or there is none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/platform/PicturesFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto found = engine::picturesDirFromUserDirs(text, "/home/lumi");
    if (found && (!found->is_absolute() || *found != found->lexically_normal())) {
        std::fprintf(stderr, "user dirs: a folder that is not absolute and normal\n");
        std::abort();
    }
    return 0;
}
