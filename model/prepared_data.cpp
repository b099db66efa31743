#include "model/prepared_data.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace sncurve {

int PreparedData::Count() const {
    return static_cast<int>(records_.size());
}

namespace {

// Records sharing one stress level: entries begin..end-1 of the sorted keys.
struct LevelUse {
    std::size_t begin;
    std::size_t end;
};

// Gives the stress levels worth one power of ten per evaluation for all of
// their records, those of two or more records, at most kSharedLevels, most
// used first, and marks their records. A NaN logarithm equals nothing, so
// such a record keeps its own scale.
std::vector<double> ShareLevels(std::vector<PreparedRecord>& records) {
    // (log10 Sa, record), by value then record: a level's first entry is its first record.
    std::vector<std::pair<double, std::size_t>> keys;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!std::isnan(records[i].log10Sa)) keys.emplace_back(records[i].log10Sa, i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<LevelUse> shared;
    for (std::size_t begin = 0, end = 0; begin < keys.size(); begin = end) {
        while (end < keys.size() && keys[end].first == keys[begin].first) ++end;
        if (end - begin >= 2) shared.push_back(LevelUse{begin, end});
    }
    std::sort(shared.begin(), shared.end(), [&keys](const LevelUse& a, const LevelUse& b) {
        const std::size_t aRecords = a.end - a.begin, bRecords = b.end - b.begin;
        return aRecords != bRecords ? aRecords > bRecords
                                    : keys[a.begin].second < keys[b.begin].second;
    });
    if (shared.size() > kSharedLevels) shared.resize(kSharedLevels);
    std::vector<double> levels;
    for (const LevelUse& use : shared) {
        // Equal logarithms give equal powers of ten, so every record of the
        // level takes the one ETA the loop computes for it.
        for (std::size_t k = use.begin; k < use.end; ++k) {
            records[keys[k].second].level = static_cast<std::uint32_t>(levels.size());
        }
        levels.push_back(keys[use.begin].first);
    }
    return levels;
}

double LeastFailureLife(const std::vector<PreparedRecord>& records) {
    double least = std::numeric_limits<double>::infinity();
    for (const PreparedRecord& record : records) {
        if (!record.failure) continue;
        if (std::isnan(record.N)) return record.N;
        least = std::min(least, record.N);
    }
    return least;
}

}  // namespace

PreparedData PrepareData(std::span<const TestRecord> table) {
    PreparedData data;
    data.records_.reserve(table.size());
    for (const TestRecord& record : table) {
        // The failure test of the plain loop, evaluated once instead of per call.
        data.records_.push_back(
            PreparedRecord{std::log10(record.Sa), record.N, kOwnScale, IsFailure(record)});
    }
    data.levels_ = ShareLevels(data.records_);
    data.leastFailureLife_ = LeastFailureLife(data.records_);
    return data;
}

}  // namespace sncurve
