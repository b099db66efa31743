#pragma once

#include <array>
#include <vector>

namespace sncurve {

// One test result, 1-based: [1] = Sa (stress amplitude), [2] = N (cycles),
// [3] = failure flag (1 = failure, anything else = run-out); [0] holds no data.
using TestRecord = std::array<double, 4>;

// The test results in file order: rows 1..n hold the records, row 0 holds none.
using DataTable = std::vector<TestRecord>;

}  // namespace sncurve
