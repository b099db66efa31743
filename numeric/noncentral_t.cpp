#include "numeric/noncentral_t.hpp"

#include <cmath>
#include <limits>

#include "base/check.hpp"
#include "numeric/incomplete_beta.hpp"

namespace sncurve {
namespace {

constexpr double kSqrt2OverPi = 0.7978845608028653559;
constexpr double kInvSqrt2 = 0.7071067811865475244;
constexpr double kLogSqrtPi = 0.5723649429247000870;
constexpr int kMaxTerms = 2000;
constexpr double kMaxError = 1e-14;
// Beyond this delta^2 the Poisson weights exp(-delta^2 / 2) of the series underflow, and
// beyond this many degrees of freedom the series is slow; there the normal approximation
// of the distribution serves.
constexpr double kLargestSquaredDelta = 1400.0;
constexpr double kManyDegrees = 4e5;

double NormalLower(double z) {
    return 0.5 * std::erfc(-z * kInvSqrt2);
}

// P(T <= t) for t >= 0 by the series: the Poisson mixture over the even and odd terms of
// delta, each term an incomplete beta function at x = t^2 / (t^2 + df), found by recurrence.
double SeriesAtNonNegative(double t, double df, double delta) {
    double total = 0.0;
    const double x = t * t / (t * t + df);
    if (x > 0.0) {
        const double lambda = delta * delta;
        double p = 0.5 * std::exp(-0.5 * lambda);
        double q = kSqrt2OverPi * p * delta;
        // The Poisson weights not yet summed, for the error bound.
        double s = 0.5 - p;
        if (s < 1e-7) s = -0.5 * std::expm1(-0.5 * lambda);
        double a = 0.5;
        const double b = 0.5 * df;
        const double rxb = std::pow(1.0 - x, b);
        const double logBeta = kLogSqrtPi + std::lgamma(b) - std::lgamma(0.5 + b);
        double xOdd = IncompleteBeta(x, a, b);
        double gOdd = 2.0 * rxb * std::exp(a * std::log(x) - logBeta);
        const double bx = b * x;
        double xEven = bx < std::numeric_limits<double>::epsilon() ? bx : 1.0 - rxb;
        double gEven = bx * rxb;
        total = p * xOdd + q * xEven;
        for (int it = 1; it <= kMaxTerms; ++it) {
            a += 1.0;
            xOdd -= gOdd;
            xEven -= gEven;
            gOdd *= x * (a + b - 1.0) / a;
            gEven *= x * (a + b - 0.5) / (a + 0.5);
            p *= lambda / (2.0 * it);
            q *= lambda / (2.0 * it + 1.0);
            total += p * xOdd + q * xEven;
            s -= p;
            if (s <= 0.0 && it > 1) break;
            if (std::fabs(2.0 * s * (xOdd - gOdd)) < kMaxError) break;
        }
    }
    return total + NormalLower(-delta);
}

}  // namespace

double NoncentralTCdf(double t, double df, double delta) {
    SNCURVE_CHECK(df > 0.0);
    if (std::isinf(t)) return t > 0.0 ? 1.0 : 0.0;
    if (df > kManyDegrees || delta * delta > kLargestSquaredDelta) {
        const double s = 1.0 / (4.0 * df);
        return NormalLower((t * (1.0 - s) - delta) / std::sqrt(1.0 + t * t * 2.0 * s));
    }
    // P(T <= t; delta) = 1 - P(T <= -t; -delta) for negative t.
    const double value =
        t >= 0.0 ? SeriesAtNonNegative(t, df, delta) : 1.0 - SeriesAtNonNegative(-t, df, -delta);
    return std::fmin(std::fmax(value, 0.0), 1.0);
}

double NoncentralTQuantile(double p, double df, double delta) {
    SNCURVE_CHECK(p > 0.0 && p < 1.0 && df > 0.0);
    // A bracket grown by doubling steps from delta, then bisection to the last bits.
    double low = delta;
    double high = delta;
    for (double step = 1.0; NoncentralTCdf(low, df, delta) > p; step *= 2.0) low -= step;
    for (double step = 1.0; NoncentralTCdf(high, df, delta) < p; step *= 2.0) high += step;
    for (int it = 0; it < 200; ++it) {
        const double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high) break;
        if (NoncentralTCdf(middle, df, delta) < p) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return 0.5 * (low + high);
}

}  // namespace sncurve
