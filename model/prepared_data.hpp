#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/data_table.hpp"

namespace sncurve {

// Most stress levels whose scale ETA one evaluation computes once for all of
// their records; the table of these scales lives on the stack of the loop.
inline constexpr std::size_t kSharedLevels = 64;

// Level of a record that computes its own ETA.
inline constexpr std::uint32_t kOwnScale = UINT32_MAX;

// One test result in the form the likelihood loop reads: what depends only on
// the data is computed once, when the data are prepared.
struct PreparedRecord {
    double log10Sa;       // std::log10(Sa), the same double the plain loop computes per call
    double N;             // cycles
    std::uint32_t level;  // index of its shared stress level, or kOwnScale
    bool failure;         // IsFailure of the record
};

// The records of a data table, contiguous and in table order, and the stress
// levels they share.
class PreparedData {
  public:
    // Number of records (0 for an empty or unprepared table).
    int Count() const;

    // One per record of the table, in its order.
    const std::vector<PreparedRecord>& Records() const { return records_; }

    // log10 Sa of each shared level, at most kSharedLevels: the levels held by
    // two or more records, most records first (ties in order of first record).
    const std::vector<double>& Levels() const { return levels_; }

    // The smallest N of a failure: +infinity without failures, NaN when a
    // failure's N is NaN. It bounds every failure's density.
    double LeastFailureLife() const { return leastFailureLife_; }

  private:
    friend PreparedData PrepareData(std::span<const TestRecord> table);

    std::vector<PreparedRecord> records_;
    std::vector<double> levels_;
    double leastFailureLife_ = 0.0;
};

// Prepares the records of table.
PreparedData PrepareData(std::span<const TestRecord> table);

}  // namespace sncurve
