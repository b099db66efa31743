/*
 * Times CompareConditions on two simulated groups of tests, with the models of the catalogue and a
 * reference life of 1e6 cycles. The groups are drawn before the timed loop, so their simulation is
 * not measured.
 */
#include "bench/comparison_bench.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "inference/condition_comparison.hpp"
#include "model/model_catalogue.hpp"
#include "model/parameters.hpp"
#include "model/weibull_line.hpp"

namespace sncurve::bench {
namespace {

// Two groups of 30 Weibull tests at five levels, run-outs at 1e7, the second living twice as long.
std::vector<TestGroup> TwoGroups() {
    TestDesign design;
    for (const double Sa : {400.0, 350.0, 300.0, 260.0, 230.0}) {
        // Stress goes in as a base-10 logarithm, the run-out life as a natural one.
        for (int i = 0; i < 6; ++i) design.push_back({std::log10(Sa), std::log(1e7)});
    }
    // One generator with a fixed seed feeds A, then B, so the records are repeatable but the
    // groups' draws differ. Raising the intercept by log10(2) = 0.301 doubles the life at each
    // level.
    std::mt19937_64 generator(2);
    const Model& line = WeibullLine();
    return {
        {"A", line.Simulate(LineParameters(-5.0, 18.5, 3.0), design, generator)},
        {"B", line.Simulate(LineParameters(-5.0, 18.5 + std::log10(2.0), 3.0), design, generator)}};
}

}  // namespace

void RegisterComparisonBenchmarks() {
    benchmark::RegisterBenchmark("Comparison/two_groups_of_30", [](benchmark::State& state) {
        const std::vector<TestGroup> groups = TwoGroups();
        DesignOptions design;
        design.referenceLives = {1e6};
        for (auto _ : state) {
            benchmark::DoNotOptimize(CompareConditions(groups, 0, Models(), &design));
        }
    })->Unit(benchmark::kMillisecond);
}

}  // namespace sncurve::bench
