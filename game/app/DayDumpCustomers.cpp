/*
 * Writes the customers, the waiting line and the day's totals as three members that dumpDay merges
 * into its top level. Orders go through the shared orderJson, so they look the same here as on the
 * phone.
 */
#include "game/app/DayDumpJson.h"
#include "game/day/ShopDay.h"
#include "game/objects/Cus.h"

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
    // A customer without an order gets null here, since orderJson needs a real one.
    const nlohmann::json order = cus.order() ? daydump::orderJson(*cus.order()) : nlohmann::json(nullptr);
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

nlohmann::json daydump::customersJson(const ShopDay& day) {
    nlohmann::json out;
    out["customers"] = nlohmann::json::array();
    for (const Cus* cus : day.getVCus()) out["customers"].push_back(cusJson(*cus));
    out["waitLine"] = nlohmann::json::array();
    // Empty places in the line stay in the array as null, so an entry's position is its place in
    // line: [4,null,7] means customer 7 stands third. The numbers match "index" in "customers".
    for (const Cus* cus : day.getWaitCus()) out["waitLine"].push_back(cus != nullptr ? nlohmann::json(cus->index()) : nullptr);
    out["totals"] = {{"in", day.cusCount()},         {"out", day.cusOutCount()},        {"served", day.cusServed()},
                     {"lost", day.cusLost()},      {"dayGold", day.getDayGold()}, {"dayExp", day.getDayExp()}};
    return out;
}

}  // namespace petalia
