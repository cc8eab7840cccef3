// Plant strings arrive from the game server (the player's own and a visited player's). Reading,
// writing and reading again must give the same plants in the same order; no accessor may
// misbehave on what was read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/platform/Log.h"
#include "game/manager/PlantMgr.h"

namespace {

using Fields = std::tuple<std::string, int, int, int, int, int, int>;

void failIf(bool broken, const char* what) {
    if (!broken) return;
    std::fprintf(stderr, "plant string: %s\n", what);
    std::abort();
}

std::vector<Fields> ownedFields(petalia::PlantMgr& plants) {
    std::vector<Fields> list;
    for (const auto& plant : plants.getAllItem()) {
        list.emplace_back(plant->code(), plant->grade, plant->level, plant->remind, plant->bloom, plant->pos,
                          plant->tPrice);
    }
    return list;
}

}  // namespace

// Diagnostic lines for skipped input would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setDebugLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static petalia::PlantMgr plants;
    plants.setData(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<Fields> firstRead = ownedFields(plants);
    const std::string written = plants.getSaveData();

    plants.setData(written);
    if (written.empty()) {
        // Nothing readable was left: reading the empty text gives the starter set.
        failIf(plants.getSaveData() != petalia::PlantMgr::STARTER_PLANTS, "empty list did not restore the starters");
    } else {
        failIf(ownedFields(plants) != firstRead, "plants changed on reading back");
        failIf(plants.getSaveData() != written, "string changed on writing again");
    }

    for (const auto& plant : plants.getAllItem()) {
        const int frame = plants.getDecoImgFrm(*plant);
        failIf(frame < 0 || frame > 67, "picture frame out of range");
        failIf(plants.getBoneFrm(*plant).size() < 2, "animation name too short");
    }
    for (int pos = 0; pos <= 33; ++pos) {
        const auto placed = plants.getDataByPos(pos);
        failIf(placed != nullptr && placed->pos != pos, "place lookup answered another place");
    }
    return 0;
}
