// A full busy day without drawing: every one of the 32 places planted, every item at its highest
// level (so customers come at the highest pace), and the auto-player tapping the floor through
// the stage's touch routing as in `petalia --autoplay`. The real pictures and character
// skeletons are loaded. Prints the CPU time per day (mean and best over the days) and its
// multiple of real time; the goal is at most 30 ms per day.
//
//   bench_busy_day [--days N] [--assets DIR]

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/backend/headless/FakeGraphicsDevice.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/Factory.h"
#include "engine/texture/TextureAtlas.h"
#include "game/app/AutoPlayer.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/objects/FloorArt.h"
#include "game/screens/InGame.h"

#include "DayBench.h"

namespace {

using daybench::Art;
using daybench::cpuSeconds;
using daybench::everyItemAtItsTop;
using daybench::everyPlacePlanted;

using petalia::InGame;
using petalia::ShopDay;

constexpr double kGoalMillisecondsPerDay = 30.0;
constexpr double kDaySeconds = ShopDay::DAY_FRAMES / engine::FrameLoop::FRAME_RATE;

struct DayFigures {
    double cpu = 0;
    int frames = 0;
    int dayExp = 0;
    int dayGold = 0;
    int served = 0;
    int lost = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int days = 10;
    std::filesystem::path assets = PETALIA_ASSET_DIR;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--days") days = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--assets") assets = argv[++i];
    }

    petalia::ItemMgr items;
    petalia::PlantMgr plants;
    items.init();
    plants.init();
    const std::string itemString = everyItemAtItsTop(items);
    const std::string plantString = everyPlacePlanted(plants);

    Art art;
    const bool loaded = art.load(assets);
    if (!loaded) std::printf("(no pictures or skeletons under %s: the floor runs without them)\n", assets.c_str());
    const petalia::AtlasFloorArt floorArt(art.game.get(), art.backgrounds.get(), loaded ? &art.characters : nullptr);

    // No graphics are handed to the loop: it runs input, touches and the frame, and draws nothing.
    engine::FrameLoop loop;
    engine::DefaultRandom random(7);
    auto* game = loop.stage().addChild(std::make_unique<InGame>());
    game->setServices({&loop.juggler(), &random, &floorArt});
    game->day().setLevel(20);
    items.setData(itemString);
    plants.setData(plantString);
    game->initialize();

    petalia::TapQueue taps(loop);
    petalia::DayPlayer player(game->day(), taps);
    const auto frame = [&] {
        (void)loop.runFrame();
        taps.afterFrame();
        player.afterFrame();
    };

    std::vector<DayFigures> results;
    for (int day = 0; day < days; ++day) {
        // As after a day's result: whatever the day sold or threw away comes back, the floor is
        // rebuilt, and the shop mode opens and is left.
        items.setData(itemString);
        plants.setData(plantString);
        game->updateGame();
        game->startShop();
        game->endShop();
        while (game->day().gameState() != ShopDay::GAME_PLAY) frame();
        DayFigures figures;
        const double start = cpuSeconds();
        while (game->day().gameState() == ShopDay::GAME_PLAY) {
            frame();
            ++figures.frames;
        }
        figures.cpu = cpuSeconds() - start;
        figures.dayExp = game->day().getDayExp();
        figures.dayGold = game->day().getDayGold();
        figures.served = game->day().cusServed();
        figures.lost = game->day().cusLost();
        results.push_back(figures);
        for (int i = 0; i < 100; ++i) frame();  // the end of the day's delayed calls
    }

    double cpu = 0;
    double best = results.front().cpu;
    int frames = 0;
    long long exp = 0;
    long long gold = 0;
    int served = 0;
    int lost = 0;
    for (const auto& r : results) {
        served += r.served;
        lost += r.lost;
        cpu += r.cpu;
        best = std::min(best, r.cpu);
        frames += r.frames;
        exp += r.dayExp;
        gold += r.dayGold;
    }
    const double meanMs = 1000 * cpu / days;
    std::printf("busy day: %d days of %d frames on average, skeletons %s; a day's play: %d customers served and %d lost, "
                "%lld gold, %lld exp\n",
                days, frames / days, loaded ? "on" : "off", served / days, lost / days, gold / days, exp / days);
    std::printf("busy day: %.2f ms CPU per day on average, best %.2f ms; %.0f times real time (a day is %.0f s)\n",
                meanMs, 1000 * best, kDaySeconds * 1000 / meanMs, kDaySeconds);
    std::printf("goal: at most %.0f ms per day: %s\n", kGoalMillisecondsPerDay,
                meanMs <= kGoalMillisecondsPerDay ? "met" : "not met");
    return 0;
}
