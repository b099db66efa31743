#pragma once

namespace sncurve::bench {

// Registers WholeRun/serial and WholeRun/parallel: the ten repetitions with
// itMax 200 on the example data, on one thread and on the default threads;
// WholeRun/paired, their ratio; and WholeRun/progress_paired, the ratio of
// runs (itMax 2000) with the progress line to runs without.
void RegisterWholeRunBenchmarks();

// Registers the scaling runs (default threads, one run each):
// Scaling/records/<n> with itMax 100 on n synthetic records, and
// Scaling/itMax/<itMax> on the example data.
void RegisterScalingBenchmarks();

}  // namespace sncurve::bench
