#include "game/app/DayDumpJson.h"
#include "game/day/ShopDay.h"
#include "game/objects/Alba.h"

namespace petalia {

namespace {

// What a worker is doing, in one word.
const char* jobName(const Alba& alba) {
    if (!alba.visible()) return "off";
    if (alba.walking()) return "walking";
    if (alba.goods() && alba.style() == "good") return "handing";
    if (alba.style().starts_with("work")) return "working";
    return "idle";
}

}  // namespace

nlohmann::json daydump::workersJson(const ShopDay& day) {
    nlohmann::json workers = nlohmann::json::array();
    for (const Alba* alba : day.getVAlba()) {
        const Destination* target = alba->destination();
        workers.push_back({{"kind", alba->kind()},
                           {"shown", alba->visible()},
                           {"level", alba->level()},
                           {"frm", alba->frm()},
                           {"cell", {alba->dx(), alba->dy()}},
                           {"x", alba->x()},
                           {"y", alba->y()},
                           {"speed", alba->speed()},
                           {"job", jobName(*alba)},
                           {"style", alba->style()},
                           {"target", target != nullptr ? nlohmann::json(daydump::destinationName(target)) : nlohmann::json(nullptr)},
                           {"handL", daydump::itemName(alba->handL())},
                           {"handR", daydump::itemName(alba->handR())},
                           {"goods", alba->goods() ? daydump::orderJson(*alba->goods()) : nlohmann::json(nullptr)}});
    }
    return workers;
}

}  // namespace petalia
