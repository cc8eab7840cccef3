#include "game/app/PopupDump.h"

#include "engine/platform/TextInput.h"
#include "game/Game.h"
#include "game/screens/InGame.h"
#include "game/ui/PopHowto.h"
#include "game/ui/PopManage.h"
#include "game/ui/PopPlantList.h"
#include "game/ui/PopRandPlant.h"
#include "game/ui/PopSetup.h"
#include "game/ui/PopShop.h"
#include "game/ui/PopStrongPlant.h"

namespace petalia {

nlohmann::json dumpPopups(const Game& game, nlohmann::json& open) {
    nlohmann::json out;
    const auto put = [&](const char* name, nlohmann::json content) {
        if (!content.is_null()) open.push_back(name);
        out[name] = std::move(content);
    };
    put("setup", game.setup() != nullptr ? game.setup()->describe() : nullptr);
    put("howto", game.howto() != nullptr ? game.howto()->describe() : nullptr);
    const InGame& screen = *game.inGame();
    put("shop", screen.popShop() != nullptr ? screen.popShop()->describe() : nullptr);
    put("manage", screen.popManage() != nullptr ? screen.popManage()->describe() : nullptr);
    put("plantList", screen.popPlantList() != nullptr ? screen.popPlantList()->describe() : nullptr);
    put("randPlant", screen.popRandPlant() != nullptr ? screen.popRandPlant()->describe() : nullptr);
    put("strongPlant", screen.popStrongPlant() != nullptr ? screen.popStrongPlant()->describe() : nullptr);
    return out;
}

nlohmann::json dumpTextInput(const engine::TextInput& input) {
    return {{"shown", input.isShown()},
            {"focused", input.hasFocus()},
            {"text", input.displayText()},
            {"composition", input.field().composition()},
            {"cursor", input.field().cursorCharacters()},
            {"maxChars", input.field().maxChars()}};
}

}  // namespace petalia
