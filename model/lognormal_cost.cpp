#include "model/lognormal_cost.hpp"

#include <cmath>
#include <numbers>

#include "model/normal_distribution.hpp"

namespace sncurve {

SmoothCost EvaluateLogNormalCost(const CensoredSample& sample, const Eigen::VectorXd& q) {
    const double b1 = q[kB1];
    const double b0 = q[kB0];
    const double sigma = q[kSigma];
    const double ln10 = std::numbers::ln10;
    // ln(sigma sqrt(2 pi) ln 10), the part of a failure's term common to all.
    const double failureConstant =
        std::log(sigma) + 0.5 * std::log(2.0 * std::numbers::pi) + std::log(ln10);

    // Sums of each term's derivatives by the mean mu and by sigma, times sigma or sigma^2; the
    // scale is applied once after the loop.
    double value = 0.0;
    Eigen::Vector2d gMu = Eigen::Vector2d::Zero();  // by (b1, b0), through mu
    double gSigma = 0.0;
    Eigen::Matrix2d hMuMu = Eigen::Matrix2d::Zero();
    Eigen::Vector2d hMuSigma = Eigen::Vector2d::Zero();
    double hSigmaSigma = 0.0;
    for (const CensoredLife& r : sample) {
        const double z = (r.lnN / ln10 - (b0 + b1 * r.log10Sa)) / sigma;
        double dMu = 0.0, dSigma = 0.0, dMuMu = 0.0, dMuSigma = 0.0, dSigmaSigma = 0.0;
        if (r.failure) {
            value += 0.5 * z * z + failureConstant + r.lnN;
            dMu = -z;
            dSigma = 1.0 - z * z;
            dMuMu = 1.0;
            dMuSigma = 2.0 * z;
            dSigmaSigma = 3.0 * z * z - 1.0;
        } else {
            // -ln Q(z): its derivative in z is the hazard, the second one hazard (hazard - z).
            const NormalTail tail = NormalUpperTail(z);
            const double curvature = tail.hazard * (tail.hazard - z);
            value -= tail.logSurvival;
            dMu = -tail.hazard;
            dSigma = -tail.hazard * z;
            dMuMu = curvature;
            dMuSigma = curvature * z + tail.hazard;
            dSigmaSigma = curvature * z * z + 2.0 * tail.hazard * z;
        }
        const Eigen::Vector2d g(r.log10Sa, 1.0);  // d mu / d(b1, b0)
        gMu += dMu * g;
        gSigma += dSigma;
        hMuMu += dMuMu * g * g.transpose();
        hMuSigma += dMuSigma * g;
        hSigmaSigma += dSigmaSigma;
    }

    SmoothCost c;
    c.value = value;
    c.gradient.resize(3);
    c.hessian.resize(3, 3);
    c.gradient.head<2>() = gMu / sigma;
    c.gradient[kSigma] = gSigma / sigma;
    const double sigma2 = sigma * sigma;
    c.hessian.topLeftCorner<2, 2>() = hMuMu / sigma2;
    c.hessian.block<2, 1>(0, kSigma) = hMuSigma / sigma2;
    c.hessian.block<1, 2>(kSigma, 0) = hMuSigma.transpose() / sigma2;
    c.hessian(kSigma, kSigma) = hSigmaSigma / sigma2;
    return c;
}

}  // namespace sncurve
