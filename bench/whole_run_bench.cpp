#include "bench/whole_run_bench.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_data.hpp"
#include "formats/data_loader.hpp"
#include "model/cost.hpp"
#include "model/prepared_data.hpp"
#include "search/driver.hpp"
#include "search/search_settings.hpp"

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
    ProgressCount progress;
    benchmark::DoNotOptimize(RunEstimation(data, itMax, fit, threads, &progress));
    benchmark::DoNotOptimize(progress.Read().done);
}

// The ten repetitions on one thread as RunEstimation runs them, with `cost`
// for every evaluation instead of the one that may stop early at the bar.
void RunWholeWith(const DataTable& data, int itMax, const DasaCost& cost) {
    const LeastSquaresFit fit = FitStart(data);
    for (int r = 1; r <= settings::kRepetitions; ++r) {
        Ran1State generator;
        int seed = settings::kSeeds[static_cast<std::size_t>(r)];
        const ParamVector start = RepetitionStart(r, fit, generator, seed);
        DASA_Class_Modif optimizer = MakeOptimizer();
        benchmark::DoNotOptimize(optimizer.Minimise(cost, start, itMax, generator, seed));
    }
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

// The processor time of the calling thread, for runs on one thread: on a
// shared machine it drifts less than the clock on the wall.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double CpuSecondsOf(const std::function<void()>& run) {
    const double start = ThreadSeconds();
    run();
    return ThreadSeconds() - start;
}

// The middle value of `values` (the upper of the two middle ones), 0 for none.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The median of the ratios second / first over one pair of runs per
// iteration, timed back to back in turns which goes first. On a shared machine the speed drifts
// over seconds, so two runs timed side by side compare better than medians
// taken minutes apart.
double MedianPairRatio(benchmark::State& state, const std::function<void()>& first,
                       const std::function<void()>& second,
                       double (*secondsOf)(const std::function<void()>&) = SecondsOf) {
    std::vector<double> ratios;
    for (auto _ : state) {
        const bool inOrder = ratios.size() % 2 == 0;
        const double a = secondsOf(inOrder ? first : second);
        const double b = secondsOf(inOrder ? second : first);
        ratios.push_back(inOrder ? b / a : a / b);
    }
    return Median(ratios);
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

// WholeRun/exit_paired/<set>, with the counters over_exact and over_plain:
// the whole run on one thread as the program runs it, against the same run
// with every cost summed to its end, over the prepared records and over the
// plain loop; medians of the ratios of processor times, the three runs of an
// iteration timed back to back in alternating order.
void RegisterExitPairedRun(const std::string& set, DataTable data, int itMax, int iterations) {
    benchmark::RegisterBenchmark(
        ("WholeRun/exit_paired/" + set).c_str(),
        [data = std::move(data), itMax](benchmark::State& state) {
            const PreparedData prepared = PrepareData(data);
            const auto run = [&] { RunWhole(data, itMax, 1); };
            const auto exact = [&] {
                RunWholeWith(data, itMax, [&](const ParamVector& p) { return Cost(prepared, p); });
            };
            const auto plain = [&] {
                RunWholeWith(data, itMax, [&](const ParamVector& p) { return Cost(data, p); });
            };
            std::vector<double> overExact, overPlain;
            for (auto _ : state) {
                double ran = 0.0, exactly = 0.0, plainly = 0.0;
                if (overExact.size() % 2 == 0) {
                    ran = CpuSecondsOf(run);
                    exactly = CpuSecondsOf(exact);
                    plainly = CpuSecondsOf(plain);
                } else {
                    plainly = CpuSecondsOf(plain);
                    exactly = CpuSecondsOf(exact);
                    ran = CpuSecondsOf(run);
                }
                overExact.push_back(ran / exactly);
                overPlain.push_back(ran / plainly);
            }
            state.counters["over_exact"] = Median(overExact);
            state.counters["over_plain"] = Median(overPlain);
        })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

}  // namespace

void RegisterWholeRunBenchmarks() {
    RegisterRun("WholeRun/serial", ExampleData(), 200, 1);
    RegisterRun("WholeRun/parallel", ExampleData(), 200, EstimationThreads());
    RegisterPairedRun(ExampleData(), 200);
    RegisterCountedPairedRun(ExampleData(), 2000);
    RegisterExitPairedRun("example", ExampleData(), 300, 15);
    RegisterExitPairedRun("synthetic300", SyntheticData(300), 300, 7);
    RegisterExitPairedRun("synthetic10000", SyntheticData(10000), 20, 5);
    const std::string file = SharedDataFile("bs_al6061.txt");
    if (file.empty()) return;
    LoadResult loaded = LoadTestData(file);
    if (loaded) RegisterExitPairedRun("bs_al6061", std::move(*loaded), 300, 7);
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
