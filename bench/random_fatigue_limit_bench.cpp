/*
 * Times, for the four pairings of the normal and kSev families as limit and life, a whole fit and
 * a single cost evaluation. The benchmarks share one sample, read from the laminate file when the
 * first of them runs.
 */
#include "bench/random_fatigue_limit_bench.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/data_loader.hpp"
#include "inference/refine.hpp"
#include "model/random_fatigue_limit.hpp"

namespace sncurve::bench {
namespace {

const CensoredSample& LaminateSample() {
    // A static local is initialised once, on the first call, so a filter that leaves these
    // benchmarks out also skips this load and its exit on failure.
    static const CensoredSample sample = [] {
        const LoadResult loaded = LoadTestData(SNCURVE_SOURCE_DIR "/examples/laminate_panel.txt");
        if (!loaded) {
            std::fputs("cannot load examples/laminate_panel.txt\n", stderr);
            std::exit(1);
        }
        return ToCensoredSample(*loaded);
    }();
    return sample;
}

// The lambdas hold a reference to the model and run after registration has returned, so the model
// must live until the benchmarks are done.
void RegisterModel(const Model& model) {
    const std::string name(model.Name());
    benchmark::RegisterBenchmark(
        ("RandomFatigueLimit/fit/" + name).c_str(),
        [&model](benchmark::State& state) {
            const CensoredSample& sample = LaminateSample();
            for (auto _ : state) {
                benchmark::DoNotOptimize(RefineEstimate(model, sample, model.Start(sample)));
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        ("RandomFatigueLimit/cost/" + name).c_str(),
        [&model](benchmark::State& state) {
            const CensoredSample& sample = LaminateSample();
            // Fitted once, outside the timed loop, so that only Cost at the estimate is measured.
            const Eigen::VectorXd p = RefineEstimate(model, sample, model.Start(sample)).estimate;
            for (auto _ : state) {
                benchmark::DoNotOptimize(model.Cost(sample, p));
            }
        })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}

}  // namespace

void RegisterRandomFatigueLimitBenchmarks() {
    for (const Family limit : {Family::kNormal, Family::kSev}) {
        for (const Family life : {Family::kNormal, Family::kSev}) {
            RegisterModel(RandomFatigueLimit(limit, life));
        }
    }
}

}  // namespace sncurve::bench
