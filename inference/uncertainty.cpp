/*
 * Turns the Hessian of a negative log-likelihood into standard errors, Wald intervals and one
 * correlation, by a Cholesky inverse over the parameters that are free to vary. The flags of each
 * parameter are set before the factorisation, so they are filled in even when an early return
 * leaves `invertible` false and the covariance empty.
 */
#include "inference/uncertainty.hpp"

#include <Eigen/Cholesky>
#include <cmath>
#include <cstddef>

namespace sncurve {
namespace {

// Two-sided 95 % quantile of the standard normal distribution.

}  // namespace

Uncertainty EstimateUncertainty(const Eigen::MatrixXd& hessian, const Eigen::VectorXd& point,
                                const std::vector<bool>& onBound) {
    const Eigen::Index n = point.size();
    const auto flat = [&hessian](Eigen::Index k) {
        return hessian.row(k).isZero(0.0) && hessian.col(k).isZero(0.0);
    };
    const auto held = [&onBound, &flat](Eigen::Index k) {
        const auto j = static_cast<std::size_t>(k);
        return (j < onBound.size() && onBound[j]) || flat(k);
    };
    Uncertainty u;
    u.parameter.resize(static_cast<std::size_t>(n));
    for (Eigen::Index k = 0; k < n; ++k) u.parameter[static_cast<std::size_t>(k)].flat = flat(k);
    // A parameter on a bound gets a row and column of the identity, so the
    // free block is inverted alone; its variance is set to 0 afterwards.
    Eigen::MatrixXd information = hessian;
    for (Eigen::Index k = 0; k < n; ++k) {
        u.parameter[static_cast<std::size_t>(k)].onBound = held(k);
        if (!held(k)) continue;
        // With the Hessian [[4, 2], [2, 3]] and the second parameter held, this leaves [[4, 0],
        // [0, 1]]: the first variance is 1/4, not the 3/8 it would be with both free.
        information.row(k).setZero();
        information.col(k).setZero();
        information(k, k) = 1.0;
    }
    const Eigen::LLT<Eigen::MatrixXd> factor(information);
    if (factor.info() != Eigen::Success) return u;
    Eigen::MatrixXd covariance = factor.solve(Eigen::MatrixXd::Identity(n, n));
    if (!covariance.allFinite()) return u;
    for (Eigen::Index k = 0; k < n; ++k) {
        // Only the diagonal needs clearing: the identity row and column already make the
        // covariances with a held parameter 0.
        if (held(k)) covariance(k, k) = 0.0;
    }

    u.invertible = true;
    u.covariance = covariance;
    for (Eigen::Index k = 0; k < n; ++k) {
        ParameterUncertainty& pu = u.parameter[static_cast<std::size_t>(k)];
        if (pu.onBound) continue;
        pu.standardError = std::sqrt(covariance(k, k));
        pu.waldLower = point[k] - kZ95 * pu.standardError;
        pu.waldUpper = point[k] + kZ95 * pu.standardError;
    }
    // The size is tested first, because `held(1)` would read a row that a one-parameter Hessian
    // does not have.
    u.hasCorrelation = n >= 2 && !held(0) && !held(1);
    if (u.hasCorrelation) {
        u.correlationA1A0 = covariance(0, 1) / std::sqrt(covariance(0, 0) * covariance(1, 1));
    }
    return u;
}

}  // namespace sncurve
