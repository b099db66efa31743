#include "model/lognormal_cost.hpp"

#include <cmath>
#include <numbers>

#include "model/normal_distribution.hpp"

namespace sncurve {

SmoothCost EvaluateLogNormalCost(const CensoredSample& sample, const Parameters& q) {
    const double b1 = q[kB1];
    const double b0 = q[kB0];
    const double sigma = q[kSigma];
    const double ln10 = std::numbers::ln10;
    // ln(sigma sqrt(2 pi) ln 10), the part of a failure's term common to all.
    const double failureConstant =
        std::log(sigma) + 0.5 * std::log(2.0 * std::numbers::pi) + std::log(ln10);

    SmoothCost c;
    for (const CensoredLife& r : sample) {
        const double z = (r.lnN / ln10 - (b0 + b1 * r.log10Sa)) / sigma;
        // The term's derivatives by the mean mu and by sigma, times sigma or sigma^2.
        double dMu = 0.0, dSigma = 0.0, dMuMu = 0.0, dMuSigma = 0.0, dSigmaSigma = 0.0;
        if (r.failure) {
            c.value += 0.5 * z * z + failureConstant + r.lnN;
            dMu = -z;
            dSigma = 1.0 - z * z;
            dMuMu = 1.0;
            dMuSigma = 2.0 * z;
            dSigmaSigma = 3.0 * z * z - 1.0;
        } else {
            // -ln Q(z): its derivative in z is the hazard, the second one hazard (hazard - z).
            const double hazard = NormalHazard(z);
            const double curvature = hazard * (hazard - z);
            c.value -= NormalLogSurvival(z);
            dMu = -hazard;
            dSigma = -hazard * z;
            dMuMu = curvature;
            dMuSigma = curvature * z + hazard;
            dSigmaSigma = curvature * z * z + 2.0 * hazard * z;
        }
        const Eigen::Vector2d g(r.log10Sa, 1.0);  // d mu / d(b1, b0)
        c.gradient.head<2>() += (dMu / sigma) * g;
        c.gradient[kSigma] += dSigma / sigma;
        c.hessian.topLeftCorner<2, 2>() += (dMuMu / (sigma * sigma)) * g * g.transpose();
        c.hessian.block<2, 1>(0, kSigma) += (dMuSigma / (sigma * sigma)) * g;
        c.hessian(kSigma, kSigma) += dSigmaSigma / (sigma * sigma);
    }
    c.hessian.block<1, 2>(kSigma, 0) = c.hessian.block<2, 1>(0, kSigma).transpose();
    return c;
}

}  // namespace sncurve
