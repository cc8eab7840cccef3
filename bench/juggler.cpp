// The juggler advancing 10,000 tweens of display objects, one 1/30 s frame per iteration.
#include "engine/anim/Juggler.h"
#include "engine/app/AppOptions.h"
#include "engine/display/Quad.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string_view>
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

// The benchmark library's own flags (--benchmark_*) pass through; anything else is refused.
int main(int argc, char** argv) {
    const engine::ProgramDescription program{
        "bench_juggler",
        "The juggler advancing 10,000 tweens of display objects, one 1/30 s frame per iteration.",
        {},
        false,
        "The benchmark library's flags pass through, e.g. --benchmark_repetitions=5 or\n"
        "--benchmark_format=json; an unknown --benchmark_ flag is refused too.\n",
    };
    std::vector<char*> forBenchmark{argv[0]};
    std::vector<const char*> ours{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with("--benchmark_")) {
            forBenchmark.push_back(argv[i]);
        } else {
            ours.push_back(argv[i]);
        }
    }
    const engine::CommandLine commandLine = engine::readCommandLine(static_cast<int>(ours.size()), ours.data(), program);
    if (!commandLine.options) {
        return commandLine.exitCode;
    }
    int benchmarkArgc = static_cast<int>(forBenchmark.size());
    benchmark::Initialize(&benchmarkArgc, forBenchmark.data());
    if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, forBenchmark.data())) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
