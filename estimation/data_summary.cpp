#include "estimation/data_summary.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "estimation/text_format.hpp"
#include "numeric/check.hpp"

namespace sncurve {
namespace {

// One test as the summary needs it.
struct Test {
    double Sa;
    double N;
    bool failure;
};

// The median of the lives of the failures among `level`, which is sorted by N; NaN without
// failures.
double MedianFailureLife(std::span<const Test> level) {
    std::vector<double> lives;
    for (const Test& t : level) {
        if (t.failure) lives.push_back(t.N);
    }
    if (lives.empty()) return std::numeric_limits<double>::quiet_NaN();
    const std::size_t mid = lives.size() / 2;
    return lives.size() % 2 == 1 ? lives[mid] : (lives[mid - 1] + lives[mid]) / 2.0;
}

}  // namespace

DataSummary SummariseData(std::span<const TestRecord> table) {
    SNCURVE_CHECK(!table.empty());
    DataSummary s;
    s.n = static_cast<int>(table.size());
    s.minSa = s.maxSa = table.front().Sa;
    s.minN = s.maxN = table.front().N;
    std::vector<Test> tests;
    tests.reserve(table.size());
    for (const TestRecord& r : table) {
        const bool failure = IsFailure(r);
        s.failures += failure ? 1 : 0;
        s.runouts += failure ? 0 : 1;
        s.minSa = std::min(s.minSa, r.Sa);
        s.maxSa = std::max(s.maxSa, r.Sa);
        s.minN = std::min(s.minN, r.N);
        s.maxN = std::max(s.maxN, r.N);
        tests.push_back({r.Sa, r.N, failure});
    }
    // Sorted by decreasing Sa and, within a level, by increasing N, every level is one run of
    // the list: one sort instead of a pass over the table per level.
    std::sort(tests.begin(), tests.end(), [](const Test& x, const Test& y) {
        return x.Sa > y.Sa || (x.Sa == y.Sa && x.N < y.N);
    });
    for (std::size_t begin = 0, end = 0; begin < tests.size(); begin = end) {
        while (end < tests.size() && tests[end].Sa == tests[begin].Sa) ++end;
        const std::span<const Test> level(tests.data() + begin, end - begin);
        StressLevel l;
        l.Sa = tests[begin].Sa;
        l.tests = static_cast<int>(level.size());
        for (const Test& t : level) l.failures += t.failure ? 1 : 0;
        l.runouts = l.tests - l.failures;
        l.observedMedian = MedianFailureLife(level);
        s.levels.push_back(l);
    }
    return s;
}

std::string CheckPositiveRecords(std::span<const TestRecord> table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TestRecord& r = table[i];
        if (!(r.Sa > 0.0 && std::isfinite(r.Sa) && r.N > 0.0 && std::isfinite(r.N))) {
            return FormatText("record %zu (Sa = %g, N = %g): Sa and N must be positive numbers",
                              i + 1, r.Sa, r.N);
        }
    }
    return {};
}

}  // namespace sncurve
