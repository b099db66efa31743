#include "bench/whole_run_bench.hpp"

#include <benchmark/benchmark.h>

#include <string>

#include "app/driver.hpp"
#include "bench/bench_data.hpp"

namespace sncurve::bench {

namespace {

// Times the whole estimation after loading: least-squares start and the ten
// repetitions, as the program runs them.
void RegisterRun(const std::string& name, BenchData data, int itMax, int threads) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [data = std::move(data), itMax, threads](benchmark::State& state) {
                                     for (auto _ : state) {
                                         RepetitionWorkspace work;
                                         PrepareWorkspace(work);
                                         const LeastSquaresFit fit =
                                             FitStart(data.table, data.n, work);
                                         benchmark::DoNotOptimize(RunEstimation(
                                             data.table, data.n, itMax, fit, work, threads));
                                     }
                                     state.counters["threads"] = threads;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

void RegisterWholeRunBenchmarks() {
    RegisterRun("WholeRun/serial", ExampleData(), 200, 1);
    RegisterRun("WholeRun/parallel", ExampleData(), 200, EstimationThreads());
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
