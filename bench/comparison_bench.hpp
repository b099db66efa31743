#pragma once

namespace sncurve::bench {

// Registers Comparison/two_groups_of_30: the comparison of two simulated groups of 30 tests (the
// Weibull and the log-normal line, their four fits each, the tests and the life factor with its
// Wald and profile intervals); processor time, which must stay under a second.
void RegisterComparisonBenchmarks();

}  // namespace sncurve::bench
