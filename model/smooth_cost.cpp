#include "model/smooth_cost.hpp"

#include <cmath>
#include <numbers>

namespace sncurve {

SmoothCost EvaluateSmoothCost(const CensoredSample& sample, const Eigen::VectorXd& p) {
    const double a1 = p[kA1];
    const double a0 = p[kA0];
    const double BETA = p[kBeta];
    const double ln10 = std::numbers::ln10;
    const double lnBETA = std::log(BETA);

    // Sums over the records; the derivatives follow from them below.
    double value = 0.0;
    Eigen::Vector2d gScale = Eigen::Vector2d::Zero();  // d/d(a1, a0) over BETA ln 10
    Eigen::Matrix2d hScale = Eigen::Matrix2d::Zero();  // d2/d(a1, a0)2 over (BETA ln 10)^2
    Eigen::Vector2d hMixed = Eigen::Vector2d::Zero();  // d2/d(a1, a0)dBETA over ln 10
    double gBETA = 0.0;
    double hBETA = 0.0;
    for (const CensoredLife& r : sample) {
        const double delta = r.failure ? 1.0 : 0.0;
        // u = ln z = ln N - ln ETA and w = z^BETA. A failure contributes
        // ln BETA - ln N + BETA u - w to the log-likelihood, a run-out -w.
        const double u = r.lnN - ln10 * (a0 + a1 * r.log10Sa);
        const double w = std::exp(BETA * u);
        // d(ln ETA)/d(a1, a0) divided by ln 10.
        const Eigen::Vector2d g(r.log10Sa, 1.0);

        value += w - delta * (lnBETA - r.lnN + BETA * u);
        gScale += (delta - w) * g;
        hScale += w * g * g.transpose();
        hMixed += (delta - w - BETA * u * w) * g;
        gBETA += u * w - delta * (1.0 / BETA + u);
        hBETA += u * u * w + delta / (BETA * BETA);
    }

    SmoothCost c;
    c.value = value;
    c.gradient.resize(3);
    c.hessian.resize(3, 3);
    c.gradient.head<2>() = BETA * ln10 * gScale;
    c.gradient[kBeta] = gBETA;
    c.hessian.topLeftCorner<2, 2>() = BETA * BETA * ln10 * ln10 * hScale;
    c.hessian.block<2, 1>(0, kBeta) = ln10 * hMixed;
    c.hessian.block<1, 2>(kBeta, 0) = ln10 * hMixed.transpose();
    c.hessian(kBeta, kBeta) = hBETA;
    return c;
}

}  // namespace sncurve
