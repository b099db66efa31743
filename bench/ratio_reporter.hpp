#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace sncurve::bench {

// A ratio of two benchmarks' times, printed after all benchmarks ran.
struct Ratio {
    std::string label;
    std::string numerator;    // registered benchmark name
    std::string denominator;  // registered benchmark name
    bool realTime;            // wall-clock time (for threads) instead of CPU time
};

// The console output, followed by the ratios whose two benchmarks both ran.
// With repetitions a benchmark's time is its median, otherwise its one run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<Ratio> ratios);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

  private:
    std::vector<Ratio> ratios_;
    // By benchmark name: seconds per iteration.
    std::map<std::string, double> realSeconds_;
    std::map<std::string, double> cpuSeconds_;
};

}  // namespace sncurve::bench
