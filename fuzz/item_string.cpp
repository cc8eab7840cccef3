// Item strings arrive from the game server (the player's own and a visited player's). Reading,
// writing and reading again must give the same levels, and no accessor may misbehave on them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"
#include "game/manager/ItemMgr.h"

namespace {

void failIf(bool broken, const char* what) {
    if (!broken) return;
    std::fprintf(stderr, "item string: %s\n", what);
    std::abort();
}

}  // namespace

// Diagnostic lines for skipped input would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setDebugLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static petalia::ItemMgr items;
    items.setData(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<int> firstRead = items.getAllItem();
    const std::string written = items.getSaveData();

    items.setData(written);
    failIf(items.getAllItem() != firstRead, "levels changed on reading back");
    failIf(items.getSaveData() != written, "string changed on writing again");

    for (int id = -1; id <= petalia::ItemMgr::MAX_ITEM; ++id) {
        const int frame = items.getCurrentFrm(id);
        failIf(frame < 0 || frame > 3, "frame index out of range");
        for (const int step : {0, 1}) {
            const int thumb = items.getThumbFrm(id, step);
            failIf(thumb < 0 || thumb >= 80, "thumbnail frame out of range");
        }
        failIf(items.getItemName(id).empty(), "empty animation name");
    }
    return 0;
}
