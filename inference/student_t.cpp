#include "inference/student_t.hpp"

#include <cmath>

#include "base/check.hpp"

namespace sncurve {
namespace {

constexpr int kFractionTerms = 300;
constexpr double kTiny = 1e-300;
constexpr double kEpsilon = 1e-16;

// The continued fraction of the regularised incomplete beta function, by the modified Lentz
// method; it converges fast for x < (a + 1) / (a + b + 2).
double BetaFraction(double a, double b, double x) {
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    if (std::abs(d) < kTiny) d = kTiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= kFractionTerms; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 + aa * d;
        if (std::abs(d) < kTiny) d = kTiny;
        c = 1.0 + aa / c;
        if (std::abs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 + aa * d;
        if (std::abs(d) < kTiny) d = kTiny;
        c = 1.0 + aa / c;
        if (std::abs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::abs(step - 1.0) < kEpsilon) break;
    }
    return h;
}

// The regularised incomplete beta function I_x(a, b), 0 <= x <= 1.
double RegularisedBeta(double a, double b, double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaFraction(a, b, x) / a;
    return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

// The upper tail P(T > t) for t >= 0.
double UpperTail(double t, double degrees) {
    return 0.5 * RegularisedBeta(0.5 * degrees, 0.5, degrees / (degrees + t * t));
}

}  // namespace

double StudentTQuantile(double p, double degrees) {
    SNCURVE_CHECK(p > 0.0 && p < 1.0 && degrees > 0.0);
    if (p == 0.5) return 0.0;
    const double tail = p < 0.5 ? p : 1.0 - p;
    // Bisection on the upper tail, which falls as t grows: bracket first, then halve.
    double low = 0.0;
    double high = 1.0;
    while (UpperTail(high, degrees) > tail) {
        low = high;
        high *= 2.0;
    }
    for (int step = 0; step < 200 && high - low > 1e-13 * high; ++step) {
        const double middle = 0.5 * (low + high);
        (UpperTail(middle, degrees) > tail ? low : high) = middle;
    }
    const double t = 0.5 * (low + high);
    return p < 0.5 ? -t : t;
}

}  // namespace sncurve
