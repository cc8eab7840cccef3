#pragma once
// The game root with its shop-day screen, bar and popups on the headless stage, the online
// client on a fake HTTP client whose requests the test answers, the popups asked for through
// the root's log, and taps on the controls by the names the state dump lists them under.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/Game.h"
#include "game/app/StateDump.h"
#include "game/manager/EvtMgr.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/app/DayDump.h"
#include "game/screens/InGame.h"
#include "tests/game/ShellWorld.h"

namespace petalia::testing {

class ShopWorld {
public:
    static constexpr int FPS = 30;

    /// A shop at `level` with `items`, opened as the game opens it after loading the player.
    explicit ShopWorld(const std::string& name, int level = 2, const std::string& items = std::string(ItemMgr::START_ITEMS))
        : world(name) {
        engine::setDebugLogSink([this](std::string_view line) { log.emplace_back(line); });
        root = world.app.stage().addChild(std::make_unique<Game>());
        game = root->inGame();
        ItemMgr::getInstance().init();
        PlantMgr::getInstance().init();
        ItemMgr::getInstance().setData(items);
        PlantMgr::getInstance().setData(PlantMgr::STARTER_PLANTS);
        root->setMain(nullptr);  // the online client, on the game's own host and this shop's purse
        game->day().setLevel(level);
        game->day().setExp(0);
        game->initialize();
    }
    ~ShopWorld() {
        world.app.stage().removeChildren();
        engine::setDebugLogSink({});
    }

    [[nodiscard]] static ConnectMgr& connect() { return ConnectMgr::getInstance(); }
    [[nodiscard]] static ItemMgr& items() { return ItemMgr::getInstance(); }

    [[nodiscard]] static int frames(double seconds) { return static_cast<int>(seconds * FPS + 0.5); }

    void step(int count = 1) { world.app.step(count); }
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (done()) return true;
        }
        return false;
    }

    [[nodiscard]] nlohmann::json day() const { return dumpDay(*game); }

    /// The control as the state dump lists it; throws when it cannot be touched now.
    [[nodiscard]] nlohmann::json touchable(const std::string& name) {
        for (const auto& entry : touchableObjects(world.app.stage())) {
            if (entry["name"] == name) return entry;
        }
        throw std::runtime_error(name + " is not touchable");
    }
    [[nodiscard]] bool canTouch(const std::string& name) {
        for (const auto& entry : touchableObjects(world.app.stage())) {
            if (entry["name"] == name) return true;
        }
        return false;
    }
    /// Taps the middle of a named control, then runs a frame.
    void tapOn(const std::string& name) {
        const nlohmann::json box = touchable(name);
        world.app.tap(box["x"].get<float>() + box["width"].get<float>() / 2,
                      box["y"].get<float>() + box["height"].get<float>() / 2);
        step();
    }

    /// Answers the request in flight as the server does when all went well.
    void answer(const nlohmann::json& result = nlohmann::json::object()) {
        const nlohmann::json body = {{"info", {{"errcode", "TRUE"}}}, {"result", result}};
        world.http.respond(world.http.lastRequest().id, 200, body.dump());
        world.http.poll();
    }

    /// Play, the shop mode saved, and the ready sign through.
    void playDay() {
        tapOn("playBtn");
        ASSERT_EQ(connect().connType(), "ssave");
        answer();
        ASSERT_TRUE(stepUntil([&] { return game->day().gameState() == ShopDay::GAME_PLAY; }, frames(2)));
    }

    /// Runs the day's clock out and on until the last customer has left (angry, when nobody
    /// serves them) and the day ends.
    void runDayOut() {
        ASSERT_TRUE(stepUntil([&] { return game->day().gameState() == ShopDay::GAME_OVER_READY; }, 2 * ShopDay::DAY_FRAMES));
    }

    ShellWorld world;
    std::vector<std::string> log;
    Game* root = nullptr;
    InGame* game = nullptr;
};

}  // namespace petalia::testing
