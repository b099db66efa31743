#include "bench/design_bench.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/bench_data.hpp"
#include "bench/counting_model.hpp"
#include "formats/data_loader.hpp"
#include "inference/bootstrap.hpp"
#include "inference/design_analysis.hpp"
#include "inference/parameter_intervals.hpp"
#include "inference/quantile_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/strength_at_life.hpp"
#include "inference/uncertainty.hpp"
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

// `count` records at four stress levels, lives spread around a line, one in ten a run-out, like
// the million records of the program's torture test.
CensoredSample LargeSample(int count) {
    CensoredSample sample;
    sample.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int level = i % 4;
        const double scatter = static_cast<double>((i * 7919LL) % 100) / 100.0;
        const double n = 1e7 / (1.0 + 3.0 * level) * (1.0 + 0.5 * scatter);
        sample.push_back({std::log10(200.0 + 50.0 * level), std::log(n), i % 10 != 9});
    }
    return sample;
}

// The evaluations of the cost that each kind of bound of the design analysis takes (options
// `--bootstrap 0 --at-life 1e6`): the fit; the three profile bounds of one place of a curve (the
// two-sided pair and the one-sided lower bound); the strength at 1e6 cycles with its Wald and
// profile bounds; the intervals of the three parameters. The analysis bounds 3 curves at every
// tested level and 25 grid places.
void RegisterEvaluationCount(int count) {
    benchmark::RegisterBenchmark(
        ("Design/evaluations/" + std::to_string(count)).c_str(),
        [count](benchmark::State& state) {
            const CensoredSample sample = LargeSample(count);
            CountingModel model(WeibullLine());
            const DesignOptions options;
            std::int64_t fit = 0, place = 0, strength = 0, parameters = 0;
            for (auto _ : state) {
                model.Reset();
                const Refinement r = RefineEstimate(model, sample, kStart);
                fit = model.Evaluations();
                const Uncertainty u =
                    EstimateUncertainty(r.atEstimate.hessian, r.estimate, r.onBound);
                const QuantileBounder bounder(sample, r, u, nullptr, options.confidence);
                model.Reset();
                benchmark::DoNotOptimize(
                    bounder.Bounds(std::log10(250.0), options.designProbability));
                place = model.Evaluations();
                model.Reset();
                benchmark::DoNotOptimize(
                    FindStrengthAtLife(bounder, r.estimate, 1e6, options.designProbability));
                strength = model.Evaluations();
                model.Reset();
                benchmark::DoNotOptimize(BoundParameters(sample, r, u, options.confidence));
                parameters = model.Evaluations();
            }
            state.counters["fit"] = static_cast<double>(fit);
            state.counters["place"] = static_cast<double>(place);
            state.counters["strength"] = static_cast<double>(strength);
            state.counters["parameters"] = static_cast<double>(parameters);
        })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

// The random fatigue-limit analysis of `sncurve --model auto --at-life 1e7` on the laminate data
// after the search: every model fitted, the best analysed with `replicates` bootstrap replicates
// on every core.
void RegisterRandomFatigueLimitAnalysis(int replicates) {
    benchmark::RegisterBenchmark(
        ("Design/rfl_analysis/laminate/" + std::to_string(replicates)).c_str(),
        [replicates](benchmark::State& state) {
            const LoadResult loaded =
                LoadTestData(SNCURVE_SOURCE_DIR "/examples/laminate_panel.txt");
            if (!loaded) {
                state.SkipWithError("cannot load examples/laminate_panel.txt");
                return;
            }
            const CensoredSample sample = ToCensoredSample(*loaded);
            DesignOptions options;
            options.model = nullptr;
            options.referenceLives = {1e7};
            options.bootstrap.replicates = replicates;
            for (auto _ : state) {
                const Refinement fit = RefineEstimate(WeibullLine(), sample, kStart);
                benchmark::DoNotOptimize(AnalyseDesign(sample, fit, options));
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

}  // namespace

void RegisterDesignBenchmarks() {
    RegisterEvaluationCount(10'000);
    RegisterEvaluationCount(1'000'000);
    RegisterRandomFatigueLimitAnalysis(50);
    RegisterRandomFatigueLimitAnalysis(2000);
    RegisterSet("example", ToCensoredSample(ExampleData()));
    const std::string file = SharedDataFile("bs_al6061.txt");
    if (file.empty()) return;
    const LoadResult loaded = LoadTestData(file);
    if (loaded) RegisterSet("bs_al6061", ToCensoredSample(*loaded));
}

}  // namespace sncurve::bench
