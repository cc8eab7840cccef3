#include "game/app/StateDump.h"

#include "engine/platform/PlatformServices.h"
#include "game/app/PopupDump.h"
#include "game/app/Runtime.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/app/ShellDump.h"
#include "game/manager/Advertising.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/app/DayDump.h"
#include "game/screens/InGame.h"
#include "game/screens/Intro.h"
#include "game/ui/PopExit.h"
#include "game/ui/PopLoading.h"
#include "game/ui/PopMsg.h"
#include "game/ui/PopRank.h"
#include "game/ui/PopTerms.h"

namespace petalia {

namespace {

using TouchableVisitor = std::function<void(const engine::DisplayObject&, const engine::Rectangle&)>;

/// `toStage` maps a point of the walked layer's global space to stage points.
template <class ToStage>
void collect(engine::DisplayObject& object, const engine::DisplayObject* space, const ToStage& toStage,
             const TouchableVisitor& visit) {
    if (!object.visible() || !object.touchable()) return;
    if (!object.name().empty()) {
        const engine::Rectangle bounds = object.getBounds(space);
        const engine::Point topLeft = toStage(engine::Point{bounds.x, bounds.y});
        const engine::Point bottomRight = toStage(engine::Point{bounds.x + bounds.width, bounds.y + bounds.height});
        visit(object, engine::Rectangle{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y});
    }
    if (auto* container = dynamic_cast<engine::DisplayObjectContainer*>(&object)) {
        for (std::size_t i = 0; i < container->numChildren(); ++i) {
            collect(*container->getChildAt(i), space, toStage, visit);
        }
    }
}

nlohmann::json purseOf(const ShopDay& game) {
    return {{"level", game.getLevel()},     {"exp", game.getExp()},         {"gold", game.getGold()},
            {"ruby", game.getRuby()},       {"best", game.getBest()},       {"volume1", game.getVolume1()},
            {"volume2", game.getVolume2()}, {"volume3", game.getVolume3()}, {"dayGold", game.getDayGold()},
            {"dayExp", game.getDayExp()}};
}

}  // namespace

void forEachTouchable(engine::Stage& stage, const TouchableVisitor& visit) {
    collect(stage, &stage, [](engine::Point p) { return p; }, visit);
    engine::NativeLayer& native = stage.nativeLayer();
    collect(native, &native, [&stage](engine::Point p) { return stage.deviceToStage(p); }, visit);
}

nlohmann::json touchableObjects(engine::Stage& stage) {
    nlohmann::json out = nlohmann::json::array();
    forEachTouchable(stage, [&out](const engine::DisplayObject& object, const engine::Rectangle& bounds) {
        out.push_back({{"name", object.name()},
                       {"x", bounds.x},
                       {"y", bounds.y},
                       {"width", bounds.width},
                       {"height", bounds.height}});
    });
    return out;
}

nlohmann::json dumpState(const Main& main, engine::Stage& stage, int frame) {
    nlohmann::json state;
    state["frame"] = frame;
    state["language"] = Main::LANG;
    state["logo"] = main.logo() != nullptr;
    nlohmann::json popups = nlohmann::json::array();
    if (main.terms() != nullptr && main.terms()->isShown()) popups.push_back("terms");
    if (main.exitPopup() != nullptr && main.exitPopup()->isOpen()) popups.push_back("exit");

    const Game* game = main.game();
    state["screen"] = game != nullptr ? nlohmann::json(game->nowScreen()) : nlohmann::json(nullptr);
    const PopMsg* message = game != nullptr ? game->message() : nullptr;
    state["message"] = message != nullptr ? message->describe() : nlohmann::json(nullptr);
    if (message != nullptr && message->isShowing()) popups.push_back("message");
    const PopRank* rank = game != nullptr ? game->rankPopup() : nullptr;
    state["rank"] = rank != nullptr ? rank->describe() : nlohmann::json(nullptr);
    if (rank != nullptr && rank->visible()) popups.push_back("rank");
    state["loading"] = game != nullptr && game->loading()->visible();
    state["titleTouchable"] = game != nullptr && game->intro()->visible() && game->intro()->isTouchable();
    state["custno"] = ConnectMgr::hasInstance() ? ConnectMgr::getInstance().getCustno() : std::string();
    state["item"] = ItemMgr::hasInstance() ? ItemMgr::getInstance().getSaveData() : std::string();
    state["plant"] = PlantMgr::hasInstance() ? PlantMgr::getInstance().getSaveData() : std::string();
    state["sound"] = SoundMgr::hasInstance() ? soundState(SoundMgr::getInstance(), frame) : nlohmann::json(nullptr);
    state["terms"] = termsState(main.terms());
    if (game != nullptr) {
        const Intro& intro = *game->intro();
        state["title"] = titleState(intro);
        state["purse"] = purseOf(game->inGame()->day());
        state["day"] = dumpDay(*game->inGame());
        state["popup"] = dumpPopups(*game, popups);
    } else {
        state["popup"] = nullptr;
        state["title"] = nullptr;
        state["purse"] = nullptr;
        state["day"] = nullptr;
    }
    state["ads"] = dumpAdvertising(game != nullptr ? AdvertisingSurfaces{game->adMaskShown(), game->chargePopup()}
                                                   : AdvertisingSurfaces{});
    if (state["ads"]["crossPromotion"].is_object() && state["ads"]["crossPromotion"]["open"].get<bool>()) {
        popups.push_back("crossPromotion");
    }
    if (state["ads"]["charge"].is_object()) popups.push_back("charge");
    state["popups"] = std::move(popups);
    state["textInput"] = hasRuntime() ? dumpTextInput(runtime().platform.textInput()) : nlohmann::json(nullptr);
    state["touchables"] = touchableObjects(stage);
    return state;
}

}  // namespace petalia
