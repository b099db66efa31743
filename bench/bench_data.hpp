#pragma once

#include <string>

#include "model/data_table.hpp"

namespace sncurve::bench {

// The example data file of the project (examples/synthetic.txt); ends the
// process with a message when it cannot be loaded.
const DataTable& ExampleData();

// `count` records drawn like the example data (a1 = -4, a0 = 15, BETA = 3 at
// five stress levels, run-outs stopped at 1e7 cycles) from a fixed seed, so
// every call with the same count gives the same records.
DataTable SyntheticData(int count);

// shared/sn-data/<name> in the nearest folder above the source folder that
// holds one; empty when there is none.
std::string SharedDataFile(const std::string& name);

// Registers Load/100000: loading a plain file of 100,000 records.
void RegisterLoadBenchmarks();

}  // namespace sncurve::bench
