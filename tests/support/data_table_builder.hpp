#pragma once

#include <vector>

#include "model/data_table.hpp"

namespace sncurve::testing {

// A 1-based table of (Sa, N, flag) records: row 0 holds no data.
inline DataTable Table(const std::vector<TestRecord>& records) {
    DataTable table(1);
    table.insert(table.end(), records.begin(), records.end());
    return table;
}

}  // namespace sncurve::testing
