/*
 * Turns the customers on the floor, the waiting line and the day's totals into JSON without
 * changing them; dumpDay merges the three members into the day's dump.
 */
#include "game/objects/Cus.h"
#include "game/screens/DayDumpJson.h"
#include "game/screens/InGame.h"

namespace petalia {

namespace {

const char* cusStateName(int state) {
    switch (state) {
        case Cus::WALK: return "walk";
        case Cus::LOOK: return "look";
        case Cus::WAIT: return "wait";
        case Cus::BUBBLE: return "bubble";
        case Cus::ACT: return "act";
        default: return "unknown";
    }
}

nlohmann::json cusJson(const Cus& cus) {
    nlohmann::json order = nullptr;
    if (cus.order()) {
        order = daydump::orderJson(*cus.order());
        // The shared order format carries no place number, so it is added here, and only for an
        // order that names a plant.
        if (cus.order()->plant != nullptr) order["pos"] = cus.order()->plant->pos;
    }
    return {{"index", cus.index()},
            {"state", cusStateName(cus.state())},
            {"x", cus.x()},
            {"y", cus.y()},
            {"cell", {cus.dx(), cus.dy()}},
            {"place", cus.calcPos()},
            {"order", order},
            {"stage", cus.stage()},
            {"patienceLeft", cus.patienceLeft()}};
}

}  // namespace

nlohmann::json InGame::dumpCustomers() const {
    nlohmann::json out;
    // Set up as an array so that an empty floor dumps as [] and not as null.
    out["customers"] = nlohmann::json::array();
    for (const Cus* cus : _vCus) out["customers"].push_back(cusJson(*cus));
    out["waitLine"] = nlohmann::json::array();
    // Always three entries, with null for a free place: customer 4 alone at the counter gives [4,
    // null, null].
    for (const Cus* cus : _waitCus) out["waitLine"].push_back(cus != nullptr ? nlohmann::json(cus->index()) : nullptr);
    out["totals"] = {{"in", _cusCnt},         {"out", _cusOutCnt},        {"served", _cusServed},
                     {"lost", _cusLost},      {"dayGold", getDayGold()}, {"dayExp", getDayExp()}};
    return out;
}

}  // namespace petalia
