#pragma once

#include <cstddef>
#include <cstdint>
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
    bool failure;         // |flag - 1| < kFailureFlagTolerance
};

// Records 1..n of a DataTable, contiguous, and the stress levels they share.
class PreparedData {
  public:
    // Number of records n (0 for an empty or unprepared table).
    int Count() const;

    // 1-based: rows 1..n, row 0 unused.
    const std::vector<PreparedRecord>& Records() const { return records_; }

    // log10 Sa of each shared level, at most kSharedLevels: the levels held by
    // two or more records, most records first (ties in order of first record).
    const std::vector<double>& Levels() const { return levels_; }

  private:
    friend PreparedData PrepareData(const DataTable& table, int n);

    std::vector<PreparedRecord> records_;
    std::vector<double> levels_;
};

// Prepares records 1..n of table (none when n < 1); table must hold rows 1..n.
PreparedData PrepareData(const DataTable& table, int n);

}  // namespace sncurve
