#include "bench/ratio_reporter.hpp"

#include <cstdio>
#include <ostream>
#include <utility>

namespace sncurve::bench {

RatioReporter::RatioReporter(std::vector<Ratio> ratios)
    : benchmark::ConsoleReporter(OO_Tabular), ratios_(std::move(ratios)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    benchmark::ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type != Run::RT_Iteration && !median) continue;
        // Iteration runs come before their aggregates, so a median replaces them.
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        realSeconds_[run.run_name.function_name] = run.GetAdjustedRealTime() / unit;
        cpuSeconds_[run.run_name.function_name] = run.GetAdjustedCPUTime() / unit;
    }
}

void RatioReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    bool header = false;
    for (const Ratio& ratio : ratios_) {
        const std::map<std::string, double>& seconds = ratio.realTime ? realSeconds_ : cpuSeconds_;
        const auto num = seconds.find(ratio.numerator);
        const auto den = seconds.find(ratio.denominator);
        if (num == seconds.end() || den == seconds.end()) continue;
        if (!header) {
            out << "\nRatios:\n";
            header = true;
        }
        char line[200];
        std::snprintf(line, sizeof line, "  %-48s %.3f (%s time)\n", ratio.label.c_str(),
                      num->second / den->second, ratio.realTime ? "real" : "CPU");
        out << line;
    }
    benchmark::ConsoleReporter::Finalize();
}

}  // namespace sncurve::bench
