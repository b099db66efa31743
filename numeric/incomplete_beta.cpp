#include "numeric/incomplete_beta.hpp"

#include <cmath>
#include <limits>

#include "base/check.hpp"

namespace sncurve {
namespace {

constexpr int kMaxFractionTerms = 1000;
constexpr double kTiny = 1e-300;

// ln B(a, b).
double LogBeta(double a, double b) {
    return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
}

// ln(x^a (1 - x)^b / B(a, b)), the factor in front of the continued fraction.
double LogFrontFactor(double x, double a, double b) {
    return a * std::log(x) + b * std::log1p(-x) - LogBeta(a, b);
}

// The continued fraction of I_x(a, b) (a x^a (1-x)^b / B(a, b)) / fraction, by the modified
// Lentz method; it converges fast for x < (a + 1) / (a + b + 2).
double Fraction(double x, double a, double b) {
    const double qab = a + b;
    const double qap = a + 1.0;
    const double qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 - qab * x / qap;
    if (std::fabs(d) < kTiny) d = kTiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= kMaxFractionTerms; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < 1e-16) break;
    }
    return h;
}

// The density of the beta distribution at x in (0, 1).
double BetaDensity(double x, double a, double b) {
    return std::exp((a - 1.0) * std::log(x) + (b - 1.0) * std::log1p(-x) - LogBeta(a, b));
}

}  // namespace

double IncompleteBeta(double x, double a, double b) {
    SNCURVE_CHECK(x >= 0.0 && x <= 1.0 && a > 0.0 && b > 0.0);
    if (x == 0.0 || x == 1.0) return x;
    // The fraction is taken on the side where it converges; the other side by symmetry,
    // I_x(a, b) = 1 - I_{1-x}(b, a).
    if (x < (a + 1.0) / (a + b + 2.0)) {
        return std::exp(LogFrontFactor(x, a, b)) * Fraction(x, a, b) / a;
    }
    const double y = 1.0 - x;
    return 1.0 - std::exp(LogFrontFactor(y, b, a)) * Fraction(y, b, a) / b;
}

double InverseIncompleteBeta(double p, double a, double b) {
    SNCURVE_CHECK(p >= 0.0 && p <= 1.0 && a > 0.0 && b > 0.0);
    if (p == 0.0 || p == 1.0) return p;
    // Newton steps on I_x(a, b) = p, kept inside a bracket that every evaluation narrows; a
    // step that would leave it is replaced by the bracket's midpoint.
    double low = 0.0;
    double high = 1.0;
    double x = a / (a + b);
    for (int step = 0; step < 400; ++step) {
        const double residual = IncompleteBeta(x, a, b) - p;
        if (residual == 0.0) return x;
        if (residual < 0.0) {
            low = x;
        } else {
            high = x;
        }
        const double density = BetaDensity(x, a, b);
        double next = x - residual / density;
        if (!(next > low && next < high) || !std::isfinite(next)) next = 0.5 * (low + high);
        if (std::fabs(next - x) <= 2.0 * std::numeric_limits<double>::epsilon() * x) return next;
        x = next;
    }
    return x;
}

}  // namespace sncurve
