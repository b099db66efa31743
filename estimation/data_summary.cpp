#include "estimation/data_summary.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "estimation/text_format.hpp"
#include "model/likelihood.hpp"

namespace sncurve {
namespace {

double Median(std::vector<double> values) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

}  // namespace

bool IsFailure(const DataTable& table, int i) {
    return std::abs(table[static_cast<std::size_t>(i)][3] - 1.0) < kFailureFlagTolerance;
}

DataSummary SummariseData(const DataTable& table, int n) {
    DataSummary s;
    s.n = n;
    s.minSa = s.maxSa = table[1][1];
    s.minN = s.maxN = table[1][2];
    std::vector<double> levelSa;
    for (int i = 1; i <= n; ++i) {
        const TestRecord& r = table[static_cast<std::size_t>(i)];
        const bool failure = IsFailure(table, i);
        s.failures += failure ? 1 : 0;
        s.runouts += failure ? 0 : 1;
        s.minSa = std::min(s.minSa, r[1]);
        s.maxSa = std::max(s.maxSa, r[1]);
        s.minN = std::min(s.minN, r[2]);
        s.maxN = std::max(s.maxN, r[2]);
        levelSa.push_back(r[1]);
    }
    std::sort(levelSa.begin(), levelSa.end(), std::greater<>());
    levelSa.erase(std::unique(levelSa.begin(), levelSa.end()), levelSa.end());

    for (double Sa : levelSa) {
        StressLevel level;
        level.Sa = Sa;
        std::vector<double> failureLives;
        for (int i = 1; i <= n; ++i) {
            const TestRecord& r = table[static_cast<std::size_t>(i)];
            if (r[1] != Sa) continue;
            ++level.tests;
            if (IsFailure(table, i)) {
                ++level.failures;
                failureLives.push_back(r[2]);
            } else {
                ++level.runouts;
            }
        }
        level.observedMedian = Median(failureLives);
        s.levels.push_back(level);
    }
    return s;
}

std::string CheckPositiveRecords(const DataTable& table, int n) {
    for (int i = 1; i <= n; ++i) {
        const TestRecord& r = table[static_cast<std::size_t>(i)];
        if (!(r[1] > 0.0 && std::isfinite(r[1]) && r[2] > 0.0 && std::isfinite(r[2]))) {
            return FormatText("record %d (Sa = %g, N = %g): Sa and N must be positive numbers", i,
                              r[1], r[2]);
        }
    }
    return {};
}

}  // namespace sncurve
