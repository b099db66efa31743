#include "inference/uncertainty.hpp"

#include <Eigen/Cholesky>
#include <cmath>
#include <cstddef>

namespace sncurve {
namespace {

// Two-sided 95 % quantile of the standard normal distribution.
constexpr double kZ95 = 1.959963984540054;

}  // namespace

Uncertainty EstimateUncertainty(const ParameterMatrix& hessian, const Parameters& point,
                                const std::array<bool, 3>& onBound) {
    Uncertainty u;
    // A parameter on a bound gets a row and column of the identity, so the
    // free block is inverted alone; its variance is set to 0 afterwards.
    ParameterMatrix information = hessian;
    for (std::size_t j = 0; j < 3; ++j) {
        u.parameter[j].onBound = onBound[j];
        if (!onBound[j]) continue;
        const auto k = static_cast<Eigen::Index>(j);
        information.row(k).setZero();
        information.col(k).setZero();
        information(k, k) = 1.0;
    }
    const Eigen::LLT<ParameterMatrix> factor(information);
    if (factor.info() != Eigen::Success) return u;
    ParameterMatrix covariance = factor.solve(ParameterMatrix::Identity());
    if (!covariance.allFinite()) return u;
    for (std::size_t j = 0; j < 3; ++j) {
        const auto k = static_cast<Eigen::Index>(j);
        if (onBound[j]) covariance(k, k) = 0.0;
    }

    u.invertible = true;
    u.covariance = covariance;
    for (std::size_t j = 0; j < 3; ++j) {
        ParameterUncertainty& pu = u.parameter[j];
        if (pu.onBound) continue;
        const auto k = static_cast<Eigen::Index>(j);
        pu.standardError = std::sqrt(covariance(k, k));
        pu.waldLower = point[k] - kZ95 * pu.standardError;
        pu.waldUpper = point[k] + kZ95 * pu.standardError;
    }
    u.hasCorrelation = !onBound[0] && !onBound[1];  // a1 and a0
    if (u.hasCorrelation) {
        u.correlationA1A0 =
            covariance(kA1, kA0) / std::sqrt(covariance(kA1, kA1) * covariance(kA0, kA0));
    }
    return u;
}

}  // namespace sncurve
