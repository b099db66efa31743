#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace sncurve::bench {

// What a ratio compares.
enum class RatioOf {
    CpuTime,     // the CPU times of two benchmarks
    RealTime,    // their wall-clock times (for threads)
    Counter,     // nothing: the first benchmark measured the ratio itself, as a counter
    CpuCounter,  // likewise, from the processor times of the paired runs
};

// A ratio printed after all benchmarks ran.
struct Ratio {
    std::string label;
    RatioOf of;
    std::string numerator;    // registered benchmark name
    std::string denominator;  // registered benchmark name, or the counter's name
};

// The console output, followed by the ratios whose benchmarks ran. With
// repetitions a benchmark's time or counter is its median, otherwise its one run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<Ratio> ratios);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

  private:
    std::vector<Ratio> ratios_;
    // By benchmark name: seconds per iteration, and the counters.
    std::map<std::string, double> realSeconds_;
    std::map<std::string, double> cpuSeconds_;
    std::map<std::string, benchmark::UserCounters> counters_;
};

}  // namespace sncurve::bench
