/*
 * Writes the bar, the day's result, the pause tips and the shop mode's markers as members that
 * dumpDay merges last. The figures are read from the number objects on screen, not from the day's
 * model, so they tell what the player sees at that frame.
 */
#include <string>

#include "game/app/DayDumpJson.h"
#include "game/app/HudDump.h"
#include "game/effect/Particle.h"
#include "game/objects/BuyObj.h"
#include "game/objects/hud/InterLow.h"
#include "game/objects/hud/NumObj.h"
#include "game/screens/InGame.h"
#include "game/ui/PopResult.h"

namespace petalia {

namespace {

nlohmann::json hudJson(const InterLow& bar) {
    // Kept apart because the value is used twice, once to decide on the leading zero and once as
    // the digits.
    const int seconds = bar.secNum().num();
    nlohmann::json out{{"mode", bar.currentMode()},
                       {"view", bar.view()},
                       {"level", bar.levelNum().num()},
                       {"gold", bar.goldNum().num()},
                       {"ruby", bar.rubyNum().num()},
                       {"clock", std::to_string(bar.minNum().num()) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds)}};
    // Merged last, so a key that barDetails also writes would replace the one above.
    out.update(barDetails(bar));
    return out;
}

nlohmann::json resultJson(const PopResult& result) {
    // A hidden result is written as null, the same as a screen that has none, so old figures do
    // not show up in the dump.
    if (!result.visible()) return nullptr;
    return {{"gold", result.goldNum().num()},
            {"exp", result.expNum().num()},
            {"goldBonus", result.goldBonusNum().num()},
            {"expBonus", result.expBonusNum().num()},
            {"levelUp", result.levelUpBanner().visible()},
            {"backActive", result.backActive()}};
}

}  // namespace

nlohmann::json daydump::shopJson(const InGame& screen) {
    nlohmann::json out;
    out["hud"] = screen.interLow() != nullptr ? hudJson(*screen.interLow()) : nlohmann::json(nullptr);
    out["result"] = screen.popResult() != nullptr ? resultJson(*screen.popResult()) : nlohmann::json(nullptr);
    out["pauseTips"] = screen.popPause() != nullptr ? pauseTips(*screen.popPause()) : nlohmann::json(nullptr);
    nlohmann::json shop;
    shop["view"] = screen.interLow() != nullptr ? nlohmann::json(screen.interLow()->view()) : nlohmann::json(nullptr);
    shop["markers"] = nlohmann::json::array();
    for (const BuyObj* marker : screen.buyObjs()) {
        // Hidden markers are skipped, so the length of the array is the number on view and its
        // indexes do not follow buyObjs().
        if (!marker->visible()) continue;
        shop["markers"].push_back({{"item", marker->type()},
                                   {"x", marker->x()},
                                   {"y", marker->y()},
                                   {"frame", marker->frame()},
                                   {"rotation", marker->rocking()}});
    }
    shop["plantMarkers"] = nlohmann::json::array();
    for (const PlantBuyObj* marker : screen.plantBuyObjs()) {
        // Just the place number is kept for a plant marker, again only while it is visible.
        if (marker->visible()) shop["plantMarkers"].push_back(marker->pos());
    }
    shop["particles"] = screen.particles().size();
    out["shop"] = shop;
    return out;
}

}  // namespace petalia
