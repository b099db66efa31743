#include "bench/whole_run_bench.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_data.hpp"
#include "search/driver.hpp"

namespace sncurve::bench {

namespace {

// The whole estimation after loading: least-squares start and the ten
// repetitions, as the program runs them.
void RunWhole(const DataTable& data, int itMax, int threads) {
    const LeastSquaresFit fit = FitStart(data);
    benchmark::DoNotOptimize(RunEstimation(data, itMax, fit, threads));
}

// The same with the progress count the driver keeps for the console's progress line.
void RunWholeCounted(const DataTable& data, int itMax, int threads) {
    const LeastSquaresFit fit = FitStart(data);
    EstimationProgress progress;
    benchmark::DoNotOptimize(RunEstimation(data, itMax, fit, threads, &progress));
    benchmark::DoNotOptimize(progress.repetitionsDone.load());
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

double SecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of the ratios second / first over one pair of runs per
// iteration, timed back to back in turns which goes first. On a shared machine the speed drifts
// over seconds, so two runs timed side by side compare better than medians
// taken minutes apart.
double MedianPairRatio(benchmark::State& state, const std::function<void()>& first,
                       const std::function<void()>& second) {
    std::vector<double> ratios;
    for (auto _ : state) {
        const bool inOrder = ratios.size() % 2 == 0;
        const double a = SecondsOf(inOrder ? first : second);
        const double b = SecondsOf(inOrder ? second : first);
        ratios.push_back(inOrder ? b / a : a / b);
    }
    if (ratios.empty()) return 0.0;
    const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    return *middle;
}

// The counter parallel_over_serial: single-threaded against parallel runs.
void RegisterPairedRun(DataTable data, int itMax) {
    benchmark::RegisterBenchmark("WholeRun/paired",
                                 [data = std::move(data), itMax](benchmark::State& state) {
                                     const int threads = EstimationThreads();
                                     state.counters["parallel_over_serial"] = MedianPairRatio(
                                         state, [&] { RunWhole(data, itMax, 1); },
                                         [&] { RunWhole(data, itMax, threads); });
                                     state.counters["threads"] = threads;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
}

// The counter counted_over_plain: runs with and without the progress count. The console's line
// that reads the count is drawn from a thread of its own, four times a second.
void RegisterCountedPairedRun(DataTable data, int itMax) {
    benchmark::RegisterBenchmark("WholeRun/counted_paired",
                                 [data = std::move(data), itMax](benchmark::State& state) {
                                     const int threads = EstimationThreads();
                                     state.counters["counted_over_plain"] = MedianPairRatio(
                                         state, [&] { RunWhole(data, itMax, threads); },
                                         [&] { RunWholeCounted(data, itMax, threads); });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(15);
}

}  // namespace

void RegisterWholeRunBenchmarks() {
    RegisterRun("WholeRun/serial", ExampleData(), 200, 1);
    RegisterRun("WholeRun/parallel", ExampleData(), 200, EstimationThreads());
    RegisterPairedRun(ExampleData(), 200);
    RegisterCountedPairedRun(ExampleData(), 2000);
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
