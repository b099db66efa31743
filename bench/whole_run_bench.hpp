#pragma once

namespace sncurve::bench {

// Registers WholeRun/serial and WholeRun/parallel: the ten repetitions with
// itMax 200 on the example data, on one thread and on the default threads;
// WholeRun/paired, their ratio; and WholeRun/progress_paired, the ratio of
// runs (itMax 2000) with the progress line to runs without; and
// WholeRun/exit_paired/<set>, the ratios of the whole run on one thread to
// the same run with every cost summed to its end (over_exact) and to the
// plain loop (over_plain), at itMax 300 on the example data, 300 synthetic
// records and, when shared/sn-data holds it, bs_al6061, and at itMax 20 on
// 10,000 synthetic records.
void RegisterWholeRunBenchmarks();

// Registers the scaling runs (default threads, one run each):
// Scaling/records/<n> with itMax 100 on n synthetic records, and
// Scaling/itMax/<itMax> on the example data.
void RegisterScalingBenchmarks();

}  // namespace sncurve::bench
