// The juggler advancing 10,000 tweens of display objects, one 1/30 s frame per iteration.
#include "engine/anim/Juggler.h"
#include "engine/display/Quad.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int TWEENS = 10000;

void BM_JugglerAdvance10kTweens(benchmark::State& state) {
    std::vector<std::unique_ptr<engine::Quad>> quads;
    engine::Juggler juggler;
    for (int i = 0; i < TWEENS; ++i) {
        quads.push_back(std::make_unique<engine::Quad>(10.0f, 10.0f));
        // Long, endlessly repeating tweens so the count stays at 10,000 for the whole run.
        juggler.tween(quads.back().get(), 10.0, {{"x", 800.0f}, {"alpha", 0.0f}},
                      engine::TweenOptions().withRepeatCount(0).withReverse(true));
    }
    double totalMicroseconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        juggler.advanceTime(1.0 / 30.0);
        benchmark::DoNotOptimize(quads.front()->x());
        totalMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["tweens"] = static_cast<double>(juggler.numObjects());
    state.counters["us_per_frame"] = benchmark::Counter(totalMicroseconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JugglerAdvance10kTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
