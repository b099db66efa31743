#pragma once

namespace sncurve {

// Bounds of the normalised life z = N / ETA before any power of it is taken.
inline constexpr double kMinNormalisedLife = 1e-15;
inline constexpr double kMaxNormalisedLife = 1e15;

// Smallest density WeibullPdf returns, so a failure never contributes log(0).
inline constexpr double kDensityFloor = 1e-15;

// Weibull density of N for scale ETA > 0 and shape BETA > 0, with z bounded
// and the result floored at kDensityFloor; a NaN passes through.
double WeibullPdf(double N, double ETA, double BETA);

// Weibull distribution function F(N) in [0, 1] for scale ETA and shape BETA,
// with z bounded; a NaN passes through.
double WeibullCdf(double N, double ETA, double BETA);

}  // namespace sncurve
