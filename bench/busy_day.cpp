// A full busy day without drawing: every one of the 32 places planted, every item at its highest
// level (so customers come at the highest pace), and the auto-player tapping the floor through
// the stage's touch routing as in `petalia --autoplay`. The real pictures and character
// skeletons are loaded. Prints the CPU time per day (mean and best over the days) and its
// multiple of real time; the goal is at most 12 ms per day on average, and 10 ms on a machine
// doing nothing else. When the 10 ms are not met, the same days played without skeletons say how
// much of it the skeletons take.
//
//   bench_busy_day [--days N] [--assets DIR] [--trace FILE]   (--help lists the flags)

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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

#include "BenchFlags.h"
#include "DayBench.h"
#include "NodeTrace.h"

namespace {

using daybench::Art;
using daybench::cpuSeconds;

using petalia::InGame;
using petalia::ShopDay;

constexpr double kGoalMillisecondsPerDay = 12.0;
constexpr double kQuietGoalMillisecondsPerDay = 10.0;  // on a machine doing nothing else
constexpr double kDaySeconds = ShopDay::DAY_FRAMES / engine::FrameLoop::FRAME_RATE;

struct DayFigures {
    double cpu = 0;
    int frames = 0;
    int dayExp = 0;
    int dayGold = 0;
    int served = 0;
    int lost = 0;
};

struct Totals {
    double meanMs = 0;
    double bestMs = 0;
    int frames = 0;
    long long exp = 0;
    long long gold = 0;
    int served = 0;
    int lost = 0;
};

Totals totalsOf(const std::vector<DayFigures>& results) {
    Totals totals;
    if (results.empty()) return totals;
    double cpu = 0;
    double best = results.front().cpu;
    for (const auto& r : results) {
        totals.served += r.served;
        totals.lost += r.lost;
        cpu += r.cpu;
        best = std::min(best, r.cpu);
        totals.frames += r.frames;
        totals.exp += r.dayExp;
        totals.gold += r.dayGold;
    }
    const auto days = static_cast<int>(results.size());
    totals.meanMs = 1000 * cpu / days;
    totals.bestMs = 1000 * best;
    totals.frames /= days;
    totals.served /= days;
    totals.lost /= days;
    totals.exp /= days;
    totals.gold /= days;
    return totals;
}

// Plays `days` days on a new screen; null `characters` plays them without skeletons. A trace
// file, when given, gets every frame's fingerprint.
std::optional<Totals> playDays(int days, const Art& art, const engine::skeleton::Factory* characters, std::FILE* trace) {
    petalia::ItemMgr items;
    petalia::PlantMgr plants;
    const daybench::BusyShop shop = daybench::BusyShop::stock(items, plants);
    const petalia::AtlasFloorArt floorArt(art.game.get(), art.backgrounds.get(), characters);

    // No graphics are handed to the loop: it runs input, touches and the frame, and draws nothing.
    engine::FrameLoop loop;
    engine::DefaultRandom random(7);
    auto* game = loop.stage().addChild(std::make_unique<InGame>());
    game->setServices({&loop.juggler(), &random, &floorArt});
    game->day().setLevel(20);
    game->initialize();

    petalia::TapQueue taps(loop);
    petalia::DayPlayer player(*game, taps);
    daybench::NodeTrace nodes;
    int frameCount = 0;
    const auto frame = [&] {
        (void)loop.runFrame();
        taps.afterFrame();
        player.afterFrame();
        if (trace != nullptr) {
            nodes.add(loop.stage());
            nodes.endFrame(trace, frameCount);
        }
        ++frameCount;
    };

    std::vector<DayFigures> results;
    for (int day = 0; day < days; ++day) {
        shop.restock(items, plants);
        if (!daybench::openTheDay(*game, frame)) {
            std::printf("busy day: day %d did not start\n", day + 1);
            return std::nullopt;
        }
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
    return totalsOf(results);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Flags flags(argc, argv,
                       {"bench_busy_day",
                        "CPU time of busy shop days played by the auto-player, without drawing.",
                        {{"--days", "N", "days to play (default 10)"},
                         {"--assets", "DIR", "the generated assets (default: the build's)"},
                         {"--trace", "FILE", "write a fingerprint of every node's values after every frame to FILE"}},
                        false,
                        {}});
    int days = 10;
    std::string assetDir = PETALIA_ASSET_DIR;
    std::string tracePath;
    if (!flags.ok() || !flags.whole("--days", days) || !flags.text("--assets", assetDir) || !flags.text("--trace", tracePath)) {
        return flags.exitCode();
    }

    Art art;
    const bool loaded = art.load(assetDir);
    if (!loaded) std::printf("(no pictures or skeletons under %s: the floor runs without them)\n", assetDir.c_str());
    std::FILE* trace = tracePath.empty() ? nullptr : std::fopen(tracePath.c_str(), "w");
    if (!tracePath.empty() && trace == nullptr) {
        std::fprintf(stderr, "bench_busy_day: cannot write %s\n", tracePath.c_str());
        return 1;
    }
    const auto played = playDays(days, art, loaded ? &art.characters : nullptr, trace);
    if (trace != nullptr) std::fclose(trace);
    if (!played) return 1;
    const Totals& t = *played;
    std::printf("busy day: %d days of %d frames on average, skeletons %s; a day's play: %d customers served and %d lost, "
                "%lld gold, %lld exp\n",
                days, t.frames, loaded ? "on" : "off", t.served, t.lost, t.gold, t.exp);
    std::printf("busy day: %.2f ms CPU per day on average, best %.2f ms; %.0f times real time (a day is %.0f s)\n",
                t.meanMs, t.bestMs, kDaySeconds * 1000 / t.meanMs, kDaySeconds);
    const bool met = t.meanMs <= kGoalMillisecondsPerDay;
    const bool quietMet = t.meanMs <= kQuietGoalMillisecondsPerDay;
    std::printf("goal: at most %.0f ms per day: %s; at most %.0f ms on a quiet machine: %s\n", kGoalMillisecondsPerDay,
                met ? "met" : "not met", kQuietGoalMillisecondsPerDay, quietMet ? "met" : "not met");
    if (!quietMet && loaded) {
        // The same days without skeletons: what is left is the game's own logic.
        const auto bare = playDays(days, art, nullptr, nullptr);
        if (!bare) return 1;
        const double skeletons = t.meanMs - bare->meanMs;
        std::printf("where it goes: the skeletons %.2f ms (%.0f%%), the rest of the day %.2f ms (the same days without "
                    "skeletons)\n",
                    skeletons, 100 * skeletons / t.meanMs, bare->meanMs);
    }
    return 0;
}
