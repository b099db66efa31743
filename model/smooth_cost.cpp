#include "model/smooth_cost.hpp"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace sncurve {

SmoothCost EvaluateSmoothCost(std::span<const TestRecord> table, const ParamVector& p) {
    const double a1 = p[1];
    const double a0 = p[2];
    const double BETA = p[3];
    const double ln10 = std::numbers::ln10;

    SmoothCost c;
    for (const TestRecord& record : table) {
        const double Sa = record.Sa;
        const double N = record.N;
        const double delta = IsFailure(record) ? 1.0 : 0.0;
        // u = ln z = ln N - ln ETA and w = z^BETA. A failure contributes
        // ln BETA - ln N + BETA u - w to the log-likelihood, a run-out -w.
        const double x = std::log10(Sa);
        const double u = std::log(N) - ln10 * (a0 + a1 * x);
        const double w = std::exp(BETA * u);
        // d(ln ETA)/d(a1, a0) divided by ln 10; 1-based, slot 0 unused.
        const std::array<double, 3> g = {0.0, x, 1.0};

        c.value += w - delta * (std::log(BETA) - std::log(N) + BETA * u);
        for (std::size_t j = 1; j <= 2; ++j) {
            c.gradient[j] += BETA * ln10 * g[j] * (delta - w);
            for (std::size_t k = 1; k <= 2; ++k) {
                c.hessian[j][k] += BETA * BETA * ln10 * ln10 * w * g[j] * g[k];
            }
            c.hessian[j][3] += ln10 * g[j] * (delta - w - BETA * u * w);
        }
        c.gradient[3] += u * w - delta * (1.0 / BETA + u);
        c.hessian[3][3] += u * u * w + delta / (BETA * BETA);
    }
    c.hessian[3][1] = c.hessian[1][3];
    c.hessian[3][2] = c.hessian[2][3];
    return c;
}

}  // namespace sncurve
