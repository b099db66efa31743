#include "inference/horizons.hpp"

#include <set>

#include "inference/data_summary.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

HorizonSplit SplitAtHorizons(std::span<const TestRecord> table) {
    HorizonSplit split;
    const DataSummary summary = SummariseData(table);
    double highestKey = 0.0;
    for (const StressLevel& level : summary.levels) {
        if (level.runouts > 0) {
            // The levels come by decreasing Sa: the first with a run-out is the highest.
            split.highestRunoutSa = level.Sa;
            highestKey = StressLevelKey(level.Sa);
            break;
        }
    }
    if (split.highestRunoutSa) {
        for (const StressLevel& level : summary.levels) {
            if (StressLevelKey(level.Sa) <= highestKey) {
                split.horizons.push_back({level.Sa, level.tests, level.failures});
            }
        }
    }
    std::set<double> finiteKeys;
    for (const TestRecord& r : table) {
        const double key = StressLevelKey(r.Sa);
        if (split.highestRunoutSa && key <= highestKey) {
            split.horizonTests.push_back(r);
        } else if (IsFailure(r)) {
            split.finiteFailures.push_back(r);
            finiteKeys.insert(key);
        }
    }
    split.finiteLevels = static_cast<int>(finiteKeys.size());
    return split;
}

}  // namespace sncurve
