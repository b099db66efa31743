#include "numeric/f_distribution.hpp"

#include "base/check.hpp"
#include "numeric/incomplete_beta.hpp"

namespace sncurve {

double FUpperTail(double f, double d1, double d2) {
    SNCURVE_CHECK(f >= 0.0 && d1 > 0.0 && d2 > 0.0);
    return IncompleteBeta(d2 / (d2 + d1 * f), 0.5 * d2, 0.5 * d1);
}

double FQuantile(double p, double d1, double d2) {
    SNCURVE_CHECK(p > 0.0 && p < 1.0 && d1 > 0.0 && d2 > 0.0);
    // F = d2 x / (d1 (1 - x)) with x the beta(d1/2, d2/2) quantile; where x is above one half,
    // 1 - x is found directly as the beta(d2/2, d1/2) quantile of 1 - p, so that it keeps its
    // relative accuracy.
    const double x = InverseIncompleteBeta(p, 0.5 * d1, 0.5 * d2);
    if (x <= 0.5) return d2 * x / (d1 * (1.0 - x));
    const double y = InverseIncompleteBeta(1.0 - p, 0.5 * d2, 0.5 * d1);
    return d2 * (1.0 - y) / (d1 * y);
}

}  // namespace sncurve
