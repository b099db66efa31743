#pragma once

namespace sncurve {

// The standard normal distribution's density phi(z).
double NormalDensity(double z);

// The upper tail Q(z) = 1 - Phi(z) of the standard normal distribution at z, as a censored
// likelihood needs it, from one evaluation of the tail.
struct NormalTail {
    double logSurvival;  // ln Q(z), accurate far into both tails
    double hazard;       // phi(z) / Q(z), finite for every finite z
};
NormalTail NormalUpperTail(double z);

// The quantile z_p, Phi(z_p) = p, of the standard normal distribution, 0 < p < 1,
// to the last few bits.
double NormalQuantile(double p);

}  // namespace sncurve
