#include "bench/staircase_bench.hpp"

#include <benchmark/benchmark.h>

#include <random>

#include "inference/staircase_analysis.hpp"

namespace sncurve::bench {
namespace {

// A staircase of `tests` tests run on pieces of normal strength (mean 300, sd 10) with a step of
// 10 from 300, drawn from a fixed seed so that every run times the same sequence.
DataTable SimulatedStaircase(int tests) {
    std::mt19937_64 generator(20261218);
    std::normal_distribution<double> strength(300.0, 10.0);
    DataTable table;
    double level = 300.0;
    for (int t = 0; t < tests; ++t) {
        const bool survived = strength(generator) > level;
        table.push_back({level, survived ? 1e7 : 1e6, survived ? 0.0 : 1.0});
        level += survived ? 10.0 : -10.0;
    }
    return table;
}

}  // namespace

void RegisterStaircaseBenchmarks() {
    benchmark::RegisterBenchmark("Staircase/analysis/30", [](benchmark::State& state) {
        const DataTable staircase = SimulatedStaircase(30);
        StaircaseAnalysis a;
        for (auto _ : state) {
            a = AnalyseStaircase(staircase, StaircaseOptions{});
            benchmark::DoNotOptimize(a);
        }
        // 1 when the likelihood gave its estimate and every bound, as the timing assumes.
        bool bounded = a.likelihood.estimated && a.likelihood.meanBounds.available;
        for (const PassFailStrength& s : a.likelihood.strengths) {
            bounded = bounded && s.bounds.available;
        }
        state.counters["bounded"] = bounded ? 1.0 : 0.0;
    })->Unit(benchmark::kMillisecond);
}

}  // namespace sncurve::bench
