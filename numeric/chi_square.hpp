#pragma once

namespace sncurve {

// The probability that a chi-square variable of `degreesOfFreedom` (>= 1) exceeds x: the p-value
// of a likelihood-ratio statistic x. 1 for x <= 0, NaN for a NaN x.
double ChiSquareUpperTail(double x, int degreesOfFreedom);

}  // namespace sncurve
