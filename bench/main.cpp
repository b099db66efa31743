#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/design_bench.hpp"
#include "bench/likelihood_bench.hpp"
#include "bench/ratio_reporter.hpp"
#include "bench/whole_run_bench.hpp"

// Runs the likelihood, whole-run and design benchmarks, then prints their ratios.
// --scaling adds the scaling runs (minutes); the benchmark library's own
// options (--benchmark_filter, --benchmark_repetitions, ...) apply as usual.
int main(int argc, char** argv) {
    using namespace sncurve::bench;
    benchmark::Initialize(&argc, argv);
    bool scaling = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scaling") == 0) {
            scaling = true;
        } else {
            benchmark::ReportUnrecognizedArguments(argc, argv);
            return 1;
        }
    }
    RegisterLikelihoodBenchmarks();
    RegisterWholeRunBenchmarks();
    RegisterDesignBenchmarks();
    if (scaling) RegisterScalingBenchmarks();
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
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
