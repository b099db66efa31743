#pragma once

namespace sncurve {

// A standardised location-scale distribution of a logarithm: the normal, or the smallest
// extreme value (SEV) distribution, whose exponential is Weibull.
enum class Family { kNormal, kSev };

// The name of a family as the model names write it: "normal", "sev".
const char* FamilyName(Family family);

// The density phi(z), the distribution function F(z) and the first two derivatives of
// ln phi at z.
double FamilyDensity(Family family, double z);
double FamilyCdf(Family family, double z);
double FamilyLogDensitySlope(Family family, double z);      // d ln phi / dz
double FamilyLogDensityCurvature(Family family, double z);  // d2 ln phi / dz2

// The quantile z_p, F(z_p) = p, 0 < p < 1.
double FamilyQuantile(Family family, double p);

// The z beyond which the density is negligible (below about 1e-16 of its peak) on each side.
double FamilyLowestZ(Family family);
double FamilyHighestZ(Family family);

}  // namespace sncurve
