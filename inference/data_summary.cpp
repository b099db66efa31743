#include "inference/data_summary.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/check.hpp"
#include "base/text_format.hpp"
#include "inference/kaplan_meier.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {
namespace {

// One test as the summary needs it.
struct Test {
    double Sa;
    double level;  // StressLevelKey(Sa)
    double N;
    bool failure;
};

// The median life of `level`, sorted by N with failures before run-outs of the same N, from the
// Kaplan-Meier estimate of its survival.
void SetMedian(std::span<const Test> level, StressLevel& out) {
    std::vector<Observation> lives;
    lives.reserve(level.size());
    for (const Test& t : level) lives.push_back({t.N, t.failure});
    const KaplanMeierMedian median = MedianOfSorted(lives);
    out.observedMedian = median.value;
    out.medianBeyond = median.beyond;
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
        tests.push_back({r.Sa, StressLevelKey(r.Sa), r.N, failure});
    }
    // Sorted by decreasing level and, within a level, by increasing N (failures first where N
    // ties), every level is one run of the list: one sort instead of a pass over the table per
    // level.
    std::sort(tests.begin(), tests.end(), [](const Test& x, const Test& y) {
        if (x.level != y.level) return x.level > y.level;
        if (x.N != y.N) return x.N < y.N;
        return x.failure && !y.failure;
    });
    for (std::size_t begin = 0, end = 0; begin < tests.size(); begin = end) {
        while (end < tests.size() && tests[end].level == tests[begin].level) ++end;
        const std::span<const Test> level(tests.data() + begin, end - begin);
        StressLevel l;
        // Amplitudes that differ in their last bits show as the largest of them.
        l.Sa = tests[begin].Sa;
        l.tests = static_cast<int>(level.size());
        for (const Test& t : level) {
            l.Sa = std::max(l.Sa, t.Sa);
            l.failures += t.failure ? 1 : 0;
        }
        l.runouts = l.tests - l.failures;
        SetMedian(level, l);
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
