#pragma once

namespace sncurve::bench {

// Registers, for the example data and, when the shared data sets are found,
// bs_al6061.txt (304 records): Design/analysis/<set>, the refinement and the
// whole design analysis without bootstrap, and Design/bootstrap2000/<set>, the
// bootstrap of 2000 replicates on one thread per core; wall time.
void RegisterDesignBenchmarks();

}  // namespace sncurve::bench
