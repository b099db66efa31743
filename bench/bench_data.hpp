#pragma once

#include "model/data_table.hpp"

namespace sncurve::bench {

// A loaded table of records 1..n.
struct BenchData {
    DataTable table;  // rows 1..n, row 0 unused
    int n = 0;
};

// The example data file of the project (examples/synthetic.txt); ends the
// process with a message when it cannot be loaded.
const BenchData& ExampleData();

// `count` records drawn like the example data (a1 = -4, a0 = 15, BETA = 3 at
// five stress levels, run-outs stopped at 1e7 cycles) from a fixed seed, so
// every call with the same count gives the same records.
BenchData SyntheticData(int count);

}  // namespace sncurve::bench
