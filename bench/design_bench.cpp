#include "bench/design_bench.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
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
const Parameters kStart = {-4.0, 15.0, 3.0};

// shared/sn-data/<name> in the nearest folder above the source folder that
// holds one; empty when there is none.
std::string SharedDataFile(const std::string& name) {
    std::error_code ignored;
    auto folder = std::filesystem::weakly_canonical(SNCURVE_SOURCE_DIR, ignored);
    while (folder.has_parent_path() && folder.parent_path() != folder) {
        folder = folder.parent_path();
        const auto file = folder / "shared" / "sn-data" / name;
        if (std::filesystem::is_regular_file(file, ignored)) return file.string();
    }
    return {};
}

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
