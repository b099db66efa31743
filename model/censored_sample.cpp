/*
 * Puts test records into log form and lists their stress levels; ToCensoredSample stores the level
 * key that DistinctStressLevels later compares exactly.
 */
#include "model/censored_sample.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sncurve {

CensoredSample ToCensoredSample(std::span<const TestRecord> table) {
    CensoredSample sample;
    sample.reserve(table.size());
    for (const TestRecord& record : table) {
        sample.push_back({StressLevelKey(record.Sa), std::log(record.N), IsFailure(record)});
    }
    return sample;
}

double StressLevelKey(double Sa) {
    return std::log10(Sa);
}

std::vector<double> DistinctStressLevels(const CensoredSample& sample) {
    std::vector<double> levels;
    levels.reserve(sample.size());
    for (const CensoredLife& r : sample) levels.push_back(r.log10Sa);
    std::sort(levels.begin(), levels.end(), std::greater<>());
    // std::unique drops only neighbouring equals, so the sort has to come first; an empty sample
    // gives an empty list.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

}  // namespace sncurve
