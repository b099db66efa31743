#include "bench/whole_run_bench.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "bench/bench_data.hpp"
#include "estimation/driver.hpp"

namespace sncurve::bench {

namespace {

// The whole estimation after loading: least-squares start and the ten
// repetitions, as the program runs them.
void RunWhole(const DataTable& data, int itMax, int threads) {
    RepetitionWorkspace work;
    PrepareWorkspace(work);
    const LeastSquaresFit fit = FitStart(data, work);
    benchmark::DoNotOptimize(RunEstimation(data, itMax, fit, work, threads));
}

void RegisterRun(const std::string& name, DataTable data, int itMax, int threads) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [data = std::move(data), itMax, threads](benchmark::State& state) {
                                     for (auto _ : state) RunWhole(data, itMax, threads);
                                     state.counters["threads"] = threads;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

double SecondsOf(const DataTable& data, int itMax, int threads) {
    const auto start = std::chrono::steady_clock::now();
    RunWhole(data, itMax, threads);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times a single-threaded and a parallel run back to back, in
// turns which goes first, and the counter parallel_over_serial is the median of
// the pairs' ratios. On a shared machine the speed drifts over seconds, so two
// runs timed side by side compare better than medians taken minutes apart.
void RegisterPairedRun(DataTable data, int itMax) {
    benchmark::RegisterBenchmark(
        "WholeRun/paired",
        [data = std::move(data), itMax](benchmark::State& state) {
            const int threads = EstimationThreads();
            std::vector<double> ratios;
            for (auto _ : state) {
                const bool serialFirst = ratios.size() % 2 == 0;
                const double first = SecondsOf(data, itMax, serialFirst ? 1 : threads);
                const double second = SecondsOf(data, itMax, serialFirst ? threads : 1);
                ratios.push_back(serialFirst ? second / first : first / second);
            }
            const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
            std::nth_element(ratios.begin(), middle, ratios.end());
            state.counters["parallel_over_serial"] = ratios.empty() ? 0.0 : *middle;
            state.counters["threads"] = threads;
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
}

}  // namespace

void RegisterWholeRunBenchmarks() {
    RegisterRun("WholeRun/serial", ExampleData(), 200, 1);
    RegisterRun("WholeRun/parallel", ExampleData(), 200, EstimationThreads());
    RegisterPairedRun(ExampleData(), 200);
}

void RegisterScalingBenchmarks() {
    for (const int n : {10, 100, 1000, 10000}) {
        RegisterRun("Scaling/records/" + std::to_string(n), SyntheticData(n), 100,
                    EstimationThreads());
    }
    for (const int itMax : {100, 1000, 10000}) {
        RegisterRun("Scaling/itMax/" + std::to_string(itMax), ExampleData(), itMax,
                    EstimationThreads());
    }
}

}  // namespace sncurve::bench
