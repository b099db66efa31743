/*
 * Prints the usual console table and, after it, ratios between benchmarks. ReportRuns is called as
 * results come in and stores times and counters under the benchmark's name; Finalize looks them up
 * for each requested ratio. A ratio that lacks a result is skipped, so a filtered run prints just
 * what it can.
 */
#include "bench/ratio_reporter.hpp"

#include <cstdio>
#include <optional>
#include <ostream>
#include <utility>

namespace sncurve::bench {

RatioReporter::RatioReporter(std::vector<Ratio> ratios)
    : benchmark::ConsoleReporter(OO_Tabular), ratios_(std::move(ratios)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    benchmark::ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // A failed run stores nothing, so its figures cannot enter a ratio.
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as the mean and the standard deviation, carry the same function
        // name and would overwrite the median.
        if (run.run_type != Run::RT_Iteration && !median) continue;
        // Iteration runs come before their aggregates, so a median replaces them.
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The adjusted times are per iteration in the run's own unit; dividing by the units in a
        // second makes benchmarks with different units comparable. A run of 2 ms gives 2 / 1000 =
        // 0.002.
        realSeconds_[run.run_name.function_name] = run.GetAdjustedRealTime() / unit;
        cpuSeconds_[run.run_name.function_name] = run.GetAdjustedCPUTime() / unit;
        counters_[run.run_name.function_name] = run.counters;
    }
}

namespace {

// The value of ratio, when its benchmarks ran.
std::optional<double> Value(const Ratio& ratio, const std::map<std::string, double>& realSeconds,
                            const std::map<std::string, double>& cpuSeconds,
                            const std::map<std::string, benchmark::UserCounters>& counters) {
    // The denominator here is a counter's name, looked up in the numerator's benchmark, and the
    // counter's value is returned with no division.
    if (ratio.of == RatioOf::Counter || ratio.of == RatioOf::CpuCounter) {
        const auto run = counters.find(ratio.numerator);
        if (run == counters.end()) return std::nullopt;
        const auto counter = run->second.find(ratio.denominator);
        if (counter == run->second.end()) return std::nullopt;
        return counter->second.value;
    }
    const std::map<std::string, double>& seconds =
        ratio.of == RatioOf::RealTime ? realSeconds : cpuSeconds;
    const auto num = seconds.find(ratio.numerator);
    const auto den = seconds.find(ratio.denominator);
    if (num == seconds.end() || den == seconds.end()) return std::nullopt;
    return num->second / den->second;
}

}  // namespace

void RatioReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    bool header = false;
    for (const Ratio& ratio : ratios_) {
        const std::optional<double> value = Value(ratio, realSeconds_, cpuSeconds_, counters_);
        if (!value) continue;
        // The heading waits for the first ratio that has a value, so a run without any prints
        // none.
        if (!header) {
            out << "\nRatios:\n";
            header = true;
        }
        const char* of = ratio.of == RatioOf::CpuTime      ? "CPU time"
                         : ratio.of == RatioOf::RealTime   ? "real time"
                         : ratio.of == RatioOf::CpuCounter ? "CPU time, paired runs"
                                                           : "real time, paired runs";
        char line[200];
        // Labels are padded to 48 characters to align the values; snprintf cuts a line that would
        // not fit the buffer.
        std::snprintf(line, sizeof line, "  %-48s %.3f (%s)\n", ratio.label.c_str(), *value, of);
        out << line;
    }
    benchmark::ConsoleReporter::Finalize();
}

}  // namespace sncurve::bench
