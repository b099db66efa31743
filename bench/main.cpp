/*
 * Entry point of the benchmark program: it reads the command line, registers the benchmark groups,
 * runs those the library's options select and ends with a list of ratios. Registration has to come
 * before the run, since the library runs what is registered by then. The reporter collects times
 * and counters during the run and works out the ratios from them at the end.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_data.hpp"
#include "bench/comparison_bench.hpp"
#include "bench/design_bench.hpp"
#include "bench/likelihood_bench.hpp"
#include "bench/random_fatigue_limit_bench.hpp"
#include "bench/ratio_reporter.hpp"
#include "bench/staircase_bench.hpp"
#include "bench/whole_run_bench.hpp"

// Runs the likelihood, whole-run, design, loading, random fatigue-limit and comparison benchmarks,
// then prints their ratios.
// --scaling adds the scaling runs (minutes); the benchmark library's own
// options (--benchmark_filter, --benchmark_repetitions, ...) apply as usual.
int main(int argc, char** argv) {
    using namespace sncurve::bench;
    // Takes the library's own options out of argv, so the loop below sees just what is left; it
    // has to run first, or --benchmark_filter would be rejected as unknown.
    benchmark::Initialize(&argc, argv);
    bool scaling = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scaling") == 0) {
            scaling = true;
        } else {
            // Stops before anything is registered, so a mistyped option cannot start a long run.
            benchmark::ReportUnrecognizedArguments(argc, argv);
            return 1;
        }
    }
    RegisterLikelihoodBenchmarks();
    RegisterWholeRunBenchmarks();
    RegisterDesignBenchmarks();
    RegisterLoadBenchmarks();
    RegisterRandomFatigueLimitBenchmarks();
    RegisterStaircaseBenchmarks();
    RegisterComparisonBenchmarks();
    if (scaling) RegisterScalingBenchmarks();
    // The names must match the registered ones exactly, without suffixes such as /real_time that
    // the library prints; a ratio whose benchmark did not run is left out. For Counter and
    // CpuCounter the last field names a counter of the one benchmark, which already holds the
    // quotient.
    RatioReporter reporter({
        {"likelihood / floor, example data", RatioOf::CpuTime, "LogLikelihood/prepared/example",
         "Floor/example"},
        {"likelihood / floor, 10,000 records", RatioOf::CpuTime,
         "LogLikelihood/prepared/synthetic10000", "Floor/synthetic10000"},
        {"likelihood / its own calls, example data", RatioOf::CpuTime,
         "LogLikelihood/prepared/example", "FloorPrepared/example"},
        {"likelihood / its own calls, 10,000 records", RatioOf::CpuTime,
         "LogLikelihood/prepared/synthetic10000", "FloorPrepared/synthetic10000"},
        {"plain / prepared likelihood, example data", RatioOf::CpuTime,
         "LogLikelihood/plain/example", "LogLikelihood/prepared/example"},
        {"parallel / single-threaded whole run", RatioOf::Counter, "WholeRun/paired",
         "parallel_over_serial"},
        {"whole run / exact costs, example data", RatioOf::CpuCounter,
         "WholeRun/exit_paired/example", "over_exact"},
        {"whole run / plain loop, example data", RatioOf::CpuCounter,
         "WholeRun/exit_paired/example", "over_plain"},
        {"whole run / exact costs, 300 records", RatioOf::CpuCounter,
         "WholeRun/exit_paired/synthetic300", "over_exact"},
        {"whole run / plain loop, 300 records", RatioOf::CpuCounter,
         "WholeRun/exit_paired/synthetic300", "over_plain"},
        {"whole run / exact costs, 10,000 records", RatioOf::CpuCounter,
         "WholeRun/exit_paired/synthetic10000", "over_exact"},
        {"whole run / plain loop, 10,000 records", RatioOf::CpuCounter,
         "WholeRun/exit_paired/synthetic10000", "over_plain"},
        {"whole run / exact costs, bs_al6061", RatioOf::CpuCounter,
         "WholeRun/exit_paired/bs_al6061", "over_exact"},
        {"whole run / plain loop, bs_al6061", RatioOf::CpuCounter, "WholeRun/exit_paired/bs_al6061",
         "over_plain"},
    });
    // The reporter passed here takes the place of the library's default one; its Finalize prints
    // the ratios once the runs are over.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
