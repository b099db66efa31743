#pragma once

namespace sncurve {

// The probability that an F variable with d1 and d2 degrees of freedom (both > 0) exceeds f >= 0.
double FUpperTail(double f, double d1, double d2);

// The p-quantile of the F distribution with d1 and d2 degrees of freedom (both > 0), 0 < p < 1.
double FQuantile(double p, double d1, double d2);

}  // namespace sncurve
