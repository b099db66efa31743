#include "bench/design_bench.hpp"

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_data.hpp"
#include "formats/data_loader.hpp"
#include "inference/bootstrap.hpp"
#include "inference/design_analysis.hpp"
#include "inference/refine.hpp"
#include "model/censored_sample.hpp"

namespace sncurve::bench {
namespace {

// A start away from the maximum, as the analysis gets it from a search.
const Eigen::VectorXd kStart = LineParameters(-4.0, 15.0, 3.0);

void RegisterSet(const std::string& set, const CensoredSample& sample) {
    benchmark::RegisterBenchmark(
        ("Design/analysis/" + set).c_str(),
        [sample](benchmark::State& state) {
            DesignOptions options;
            options.bootstrap.replicates = 0;
            for (auto _ : state) {
                const Refinement fit = RefineEstimate(WeibullLine(), sample, kStart);
                benchmark::DoNotOptimize(AnalyseDesign(sample, fit, options));
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Design/bootstrap2000/" + set).c_str(),
                                 [sample](benchmark::State& state) {
                                     const Refinement fit =
                                         RefineEstimate(WeibullLine(), sample, kStart);
                                     for (auto _ : state) {
                                         benchmark::DoNotOptimize(RunBootstrap(
                                             WeibullLine(), sample, fit.estimate, {2000, 1, 0}));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

void RegisterDesignBenchmarks() {
    RegisterSet("example", ToCensoredSample(ExampleData()));
    const std::string file = SharedDataFile("bs_al6061.txt");
    if (file.empty()) return;
    const LoadResult loaded = LoadTestData(file);
    if (loaded) RegisterSet("bs_al6061", ToCensoredSample(*loaded));
}

}  // namespace sncurve::bench
