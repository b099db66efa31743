/*
 * Evaluates two standardised distributions, each function branching on kNormal and giving the SEV
 * formula otherwise.
 */
#include "model/standard_family.hpp"

#include <cmath>
#include <numbers>

#include "model/normal_distribution.hpp"

namespace sncurve {

const char* FamilyName(Family family) {
    return family == Family::kNormal ? "normal" : "sev";
}

double FamilyDensity(Family family, double z) {
    return family == Family::kNormal ? NormalDensity(z) : std::exp(z - std::exp(z));
}

double FamilyCdf(Family family, double z) {
    if (family == Family::kNormal) return 0.5 * std::erfc(-z / std::numbers::sqrt2);
    // expm1 keeps small probabilities: at z = -40, exp(z) is about 4e-18, and 1 - exp(-exp(z))
    // would round to 0.
    return -std::expm1(-std::exp(z));
}

double FamilyLogDensitySlope(Family family, double z) {
    return family == Family::kNormal ? -z : 1.0 - std::exp(z);
}

double FamilyLogDensityCurvature(Family family, double z) {
    return family == Family::kNormal ? -1.0 : -std::exp(z);
}

double FamilyQuantile(Family family, double p) {
    return family == Family::kNormal ? NormalQuantile(p) : std::log(-std::log1p(-p));
}

double FamilyLowestZ(Family family) {
    return family == Family::kNormal ? -9.0 : -37.0;
}

double FamilyHighestZ(Family family) {
    // The SEV density is lopsided: its logarithm is 3.7 - 40.4 = -36.7 here, close to the -37
    // reached at z = -37.
    return family == Family::kNormal ? 9.0 : 3.7;
}

}  // namespace sncurve
