#include "game/app/HudDump.h"

#include "engine/display/MovieClip.h"
#include "game/objects/hud/InterLow.h"
#include "game/objects/hud/NumObj.h"
#include "game/ui/PopPause.h"

namespace petalia {

nlohmann::json barDetails(const InterLow& bar) {
    nlohmann::json numbers = nlohmann::json::object();
    for (const auto& [name, number] : bar.numbers()) numbers[name] = number->visible();
    nlohmann::json icons = nlohmann::json::object();
    for (const auto& [name, icon] : bar.icons()) {
        const bool onHiddenBoard = icon->parent() != &bar && !icon->parent()->visible();
        icons[name] = icon->visible() && !onHiddenBoard ? nlohmann::json(icon->currentFrame()) : nlohmann::json(nullptr);
    }
    return {{"expBar", bar.expBar().fraction()},
            {"popBar", bar.popBar().fraction()},
            {"numbers", std::move(numbers)},
            {"icons", std::move(icons)}};
}

nlohmann::json pauseTips(const PopPause& pause) {
    return pause.visible() ? nlohmann::json(pause.tipText()) : nlohmann::json(nullptr);
}

}  // namespace petalia
