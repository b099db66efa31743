#pragma once

#include <cmath>

namespace sncurve {

// Bounds of the normalised life z = N / ETA before any power of it is taken.
inline constexpr double kMinNormalisedLife = 1e-15;
inline constexpr double kMaxNormalisedLife = 1e15;

// Smallest density WeibullPdf returns, so a failure never contributes log(0).
inline constexpr double kDensityFloor = 1e-15;

// z = N / ETA kept inside [1e-15, 1e15] so that its powers stay finite for
// ordinary shapes; a NaN fails both tests and passes unchanged.
inline double NormalisedLife(double N, double ETA) {
    const double z = N / ETA;
    if (z < kMinNormalisedLife) return kMinNormalisedLife;
    if (z > kMaxNormalisedLife) return kMaxNormalisedLife;
    return z;
}

// The smallest double x for which exp(-x) is +0 in round-to-nearest. e^-x
// falls below half the smallest subnormal, 2^-1075, once x exceeds
// 1075 ln 2 = 745.13321910194120762..., and this is the first double above
// that; at the double below it exp gives the smallest subnormal, 2^-1074.
inline constexpr double kExpZeroFrom = 745.1332191019412;

// exp(-x), with the known +0 for x at or above kExpZeroFrom given without the
// library call, which would reach it through its slow underflow path; a NaN
// passes to exp unchanged.
inline double ExpOfMinus(double x) {
    return x >= kExpZeroFrom ? 0.0 : std::exp(-x);
}

// exp(-(z^BETA)): the survival probability at the bounded life z.
inline double WeibullTail(double z, double BETA) {
    return std::exp(-std::pow(z, BETA));
}

// The density at the bounded life z given its tail exp(-(z^BETA)), grouped
// as (z^(BETA - 1) * (BETA / ETA)) * tail with the unbounded scale ETA, and
// floored at kDensityFloor; a NaN passes through.
inline double WeibullDensity(double z, double ETA, double BETA, double tail) {
    const double f = (std::pow(z, BETA - 1) * (BETA / ETA)) * tail;
    return f < kDensityFloor ? kDensityFloor : f;
}

// Weibull density of N for scale ETA > 0 and shape BETA > 0, with z bounded
// and the result floored at kDensityFloor; a NaN passes through.
double WeibullPdf(double N, double ETA, double BETA);

// Weibull distribution function F(N) in [0, 1] for scale ETA and shape BETA,
// with z bounded; a NaN passes through.
double WeibullCdf(double N, double ETA, double BETA);

}  // namespace sncurve
