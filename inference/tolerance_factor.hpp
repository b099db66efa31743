#pragma once

namespace sncurve {

// The one-sided tolerance factor k of a normal sample of n >= 2: with probability `confidence`,
// mean - k s lies below the population's (1 - survival) quantile. k = t'(confidence; n - 1,
// z_survival sqrt(n)) / sqrt(n), t' the quantile of the noncentral t distribution; survival and
// confidence in (0, 1).
double OneSidedToleranceFactor(int n, double survival, double confidence);

}  // namespace sncurve
