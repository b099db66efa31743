#pragma once

namespace sncurve {

// The 90 % quantile of the standard normal distribution as the standard's scatter ratios round
// it, so that the ratios reproduce the figures of an evaluation done by hand.
inline constexpr double kRoundedQuantile90 = 1.2816;

// The scatter ratio 10^(2 kRoundedQuantile90 / slope), at least 1, of a probit line
// z = intercept + slope log10 x with a positive slope: the x at 90 % over the x at 10 %.
double ProbitScatterRatio(double probitSlope);

}  // namespace sncurve
