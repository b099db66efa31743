#pragma once

#include <vector>

#include "numeric/data_table.hpp"

namespace sncurve {

// One test result in the form the likelihood loop reads: what depends only on
// the data is computed once, when the data are prepared.
struct PreparedRecord {
    double log10Sa;  // std::log10(Sa), the same double the plain loop computes per call
    double N;        // cycles
    bool failure;    // |flag - 1| < kFailureFlagTolerance
    bool sameSa;     // log10Sa equals that of the record before: its ETA is the same double
};

// Records 1..n of a DataTable, contiguous; row 0 holds no data.
struct PreparedData {
    std::vector<PreparedRecord> records;  // 1-based: rows 1..n, row 0 unused

    // Number of records n (0 for an empty or unprepared table).
    int Count() const;
};

// Prepares records 1..n of table (none when n < 1); table must hold rows 1..n.
PreparedData PrepareData(const DataTable& table, int n);

}  // namespace sncurve
