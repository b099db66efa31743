/*
 * Supplies benchmarks with test records, from the source tree, a seeded generator or a shared
 * folder further up, and registers a benchmark of the loader. That benchmark feeds generated
 * records through a temporary file, so it needs no data file.
 */
#include "bench/bench_data.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "formats/data_loader.hpp"

namespace sncurve::bench {

const DataTable& ExampleData() {
    // Loaded on the first call and shared afterwards; a failed load ends the process, so callers
    // have no error to test.
    static const DataTable data = [] {
        LoadResult loaded = LoadTestData(SNCURVE_SOURCE_DIR "/examples/synthetic.txt");
        if (!loaded) {
            std::fputs("cannot load examples/synthetic.txt\n", stderr);
            std::exit(1);
        }
        return std::move(*loaded);
    }();
    return data;
}

DataTable SyntheticData(int count) {
    constexpr double kStress[] = {100, 125, 160, 200, 250};
    constexpr double a1 = -4, a0 = 15, BETA = 3, runOut = 1e7;
    // The fixed seed repeats the same draws on every run, which keeps timings comparable.
    std::mt19937_64 engine(20240611);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    DataTable data;
    for (int i = 0; i < count; ++i) {
        const double Sa = kStress[i % 5];
        // A straight line in log-log terms: Sa = 100 gives 10^(15 - 8) = 1e7, and Sa = 200 gives
        // 625000.
        const double ETA = std::pow(10.0, a0 + a1 * std::log10(Sa));
        // Inverse of the Weibull distribution function.
        const double N = ETA * std::pow(-std::log(1 - uniform(engine)), 1 / BETA);
        // Values at or beyond runOut are cut to it and flagged 0. At Sa = 100, where ETA equals
        // runOut, that is about 37% of the draws.
        data.push_back(N < runOut ? TestRecord{Sa, std::round(N), 1} : TestRecord{Sa, runOut, 0});
    }
    return data;
}

std::string SharedDataFile(const std::string& name) {
    std::error_code ignored;
    auto folder = std::filesystem::weakly_canonical(SNCURVE_SOURCE_DIR, ignored);
    // The search starts at the parent of the source folder and stops at the root, which is its own
    // parent; the nearest match wins.
    while (folder.has_parent_path() && folder.parent_path() != folder) {
        folder = folder.parent_path();
        const auto file = folder / "shared" / "sn-data" / name;
        if (std::filesystem::is_regular_file(file, ignored)) return file.string();
    }
    return {};
}

void RegisterLoadBenchmarks() {
    benchmark::RegisterBenchmark("Load/100000", [](benchmark::State& state) {
        // The records written once to a temporary file, read from its start each time.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
        if (!file) {
            state.SkipWithError("no temporary file");
            return;
        }
        for (const TestRecord& record : SyntheticData(100000)) {
            // Seventeen significant digits let each double read back exactly.
            std::fprintf(file.get(), "%.17g %.17g %g\n", record.Sa, record.N, record.flag);
        }
        for (auto _ : state) {
            // Each load leaves the position further on, so every pass must go back to the start.
            std::rewind(file.get());
            const LoadResult loaded = LoadTestData(file.get(), "records");
            if (!loaded) {
                state.SkipWithError("the records did not load");
                break;
            }
            benchmark::DoNotOptimize(loaded);
        }
    })->Unit(benchmark::kMillisecond);
}

}  // namespace sncurve::bench
