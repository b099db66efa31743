/*
 * Condenses test records into overall counts and ranges plus one entry per distinct Sa, highest
 * first. The levels are gathered in a first pass, then the table is scanned again for each of
 * them. A separate check reports the first record whose Sa or N is unusable.
 */
#include "estimation/data_summary.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "estimation/text_format.hpp"
#include "numeric/check.hpp"

namespace sncurve {
namespace {

// Sorts its own copy; 10, 1, 3, 2 gives (2 + 3) / 2 = 2.5, and no values give NaN.
double Median(std::vector<double> values) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

}  // namespace

DataSummary SummariseData(std::span<const TestRecord> table) {
    SNCURVE_CHECK(!table.empty());
    DataSummary s;
    s.n = static_cast<int>(table.size());
    s.minSa = s.maxSa = table.front().Sa;
    s.minN = s.maxN = table.front().N;
    std::vector<double> levelSa;
    for (const TestRecord& r : table) {
        const bool failure = IsFailure(r);
        s.failures += failure ? 1 : 0;
        s.runouts += failure ? 0 : 1;
        s.minSa = std::min(s.minSa, r.Sa);
        s.maxSa = std::max(s.maxSa, r.Sa);
        s.minN = std::min(s.minN, r.N);
        s.maxN = std::max(s.maxN, r.N);
        levelSa.push_back(r.Sa);
    }
    std::sort(levelSa.begin(), levelSa.end(), std::greater<>());
    // std::unique drops only adjacent repeats, so the sort must come first.
    levelSa.erase(std::unique(levelSa.begin(), levelSa.end()), levelSa.end());

    for (double Sa : levelSa) {
        StressLevel level;
        level.Sa = Sa;
        std::vector<double> failureLives;
        for (const TestRecord& r : table) {
            // Exact comparison works because each level was copied from a record; amplitudes that
            // differ slightly form separate levels.
            if (r.Sa != Sa) continue;
            ++level.tests;
            if (IsFailure(r)) {
                ++level.failures;
                failureLives.push_back(r.N);
            } else {
                ++level.runouts;
            }
        }
        // Runouts do not enter the median, so a level without failures gets NaN.
        level.observedMedian = Median(failureLives);
        s.levels.push_back(level);
    }
    return s;
}

std::string CheckPositiveRecords(std::span<const TestRecord> table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TestRecord& r = table[i];
        // Written as a negated conjunction so that NaN, which fails every comparison, is rejected
        // too.
        if (!(r.Sa > 0.0 && std::isfinite(r.Sa) && r.N > 0.0 && std::isfinite(r.N))) {
            return FormatText("record %zu (Sa = %g, N = %g): Sa and N must be positive numbers",
                              i + 1, r.Sa, r.N);
        }
    }
    return {};
}

}  // namespace sncurve
