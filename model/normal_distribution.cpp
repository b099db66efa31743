#include "model/normal_distribution.hpp"

#include <algorithm>
#include <cmath>

#include "base/check.hpp"

namespace sncurve {
namespace {

constexpr double kInvSqrt2 = 0.7071067811865475244;
constexpr double kInvSqrt2Pi = 0.3989422804014326779;

// Beyond this z, Q(z) is taken from its continued fraction: erfc loses
// relative accuracy there and underflows a little further out.
constexpr double kContinuedFractionFrom = 8.0;
constexpr int kContinuedFractionTerms = 60;

// Q(z) / phi(z) for z >= kContinuedFractionFrom by the continued fraction
// 1 / (z + 1 / (z + 2 / (z + 3 / (z + ...)))), evaluated from its tail.
double MillsRatio(double z) {
    double tail = z;
    for (int k = kContinuedFractionTerms; k >= 1; --k) tail = z + k / tail;
    return 1.0 / tail;
}

// Phi(z) - p, formed from the smaller tail so that it keeps its relative accuracy.
double QuantileResidual(double z, double p) {
    return p < 0.5 ? 0.5 * std::erfc(-z * kInvSqrt2) - p
                   : (1.0 - p) - 0.5 * std::erfc(z * kInvSqrt2);
}

}  // namespace

double NormalDensity(double z) {
    return kInvSqrt2Pi * std::exp(-0.5 * z * z);
}

NormalTail NormalUpperTail(double z) {
    if (z < kContinuedFractionFrom) {
        const double survival = 0.5 * std::erfc(z * kInvSqrt2);
        return {std::log(survival), NormalDensity(z) / survival};
    }
    const double mills = MillsRatio(z);
    return {std::log(kInvSqrt2Pi) - 0.5 * z * z + std::log(mills), 1.0 / mills};
}

double NormalQuantile(double p) {
    SNCURVE_CHECK(p > 0.0 && p < 1.0);
    // Start from the rational approximation of the upper tail in
    // t = sqrt(-2 ln q) (absolute error below 4.5e-4), then polish by Halley
    // steps on Phi(z) = p, which converge cubically.
    const double q = p < 0.5 ? p : 1.0 - p;
    const double t = std::sqrt(-2.0 * std::log(q));
    double z = t - (2.515517 + t * (0.802853 + t * 0.010328)) /
                       (1.0 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
    if (p < 0.5) z = -z;
    for (int step = 0; step < 8; ++step) {
        const double ratio = QuantileResidual(z, p) / NormalDensity(z);
        const double move = ratio / (1.0 + 0.5 * z * ratio);
        z -= move;
        if (std::abs(move) <= 1e-15 * std::max(1.0, std::abs(z))) break;
    }
    return z;
}

}  // namespace sncurve
