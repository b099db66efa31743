#pragma once

namespace sncurve {

// The standard normal distribution's density phi(z).
double NormalDensity(double z);

// ln Q(z), Q(z) = 1 - Phi(z) the upper tail, accurate far into both tails.
double NormalLogSurvival(double z);

// The hazard phi(z) / Q(z) of the standard normal distribution, finite for every finite z.
double NormalHazard(double z);

// The quantile z_p, Phi(z_p) = p, of the standard normal distribution, 0 < p < 1,
// to the last few bits.
double NormalQuantile(double p);

}  // namespace sncurve
