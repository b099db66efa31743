#include "estimation/uncertainty.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

namespace sncurve {
namespace {

// Two-sided 95 % quantile of the standard normal distribution.
constexpr double kZ95 = 1.959963984540054;

// Inverse of the symmetric matrix `a` (k x k, 0-based) by its Cholesky
// factor; false when `a` is not positive definite.
bool InvertPositiveDefinite(const std::vector<std::vector<double>>& a,
                            std::vector<std::vector<double>>& inverse) {
    const std::size_t k = a.size();
    std::vector<std::vector<double>> L(k, std::vector<double>(k, 0.0));
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            double s = a[i][j];
            for (std::size_t m = 0; m < j; ++m) s -= L[i][m] * L[j][m];
            if (i == j) {
                if (!(s > 0.0)) return false;
                L[i][i] = std::sqrt(s);
            } else {
                L[i][j] = s / L[j][j];
            }
        }
    }
    // Column c of the inverse solves L L^T x = e_c.
    inverse.assign(k, std::vector<double>(k, 0.0));
    for (std::size_t c = 0; c < k; ++c) {
        std::vector<double> y(k, 0.0);
        for (std::size_t i = 0; i < k; ++i) {
            double s = i == c ? 1.0 : 0.0;
            for (std::size_t m = 0; m < i; ++m) s -= L[i][m] * y[m];
            y[i] = s / L[i][i];
        }
        for (std::size_t i = k; i-- > 0;) {
            double s = y[i];
            for (std::size_t m = i + 1; m < k; ++m) s -= L[m][i] * inverse[m][c];
            inverse[i][c] = s / L[i][i];
        }
    }
    return true;
}

}  // namespace

Uncertainty EstimateUncertainty(const ParamMatrix& hessian, const ParamVector& point,
                                const std::array<bool, 4>& atBound) {
    Uncertainty u;
    std::vector<std::size_t> free;  // parameter numbers 1..3 not on a bound
    for (std::size_t j = 1; j <= 3; ++j) {
        u.of[j].atBound = atBound[j];
        if (!atBound[j]) free.push_back(j);
    }
    std::vector<std::vector<double>> information(free.size(), std::vector<double>(free.size()));
    for (std::size_t r = 0; r < free.size(); ++r) {
        for (std::size_t c = 0; c < free.size(); ++c) information[r][c] = hessian[free[r]][free[c]];
    }
    std::vector<std::vector<double>> covariance;
    if (!InvertPositiveDefinite(information, covariance)) return u;

    u.ok = true;
    for (std::size_t r = 0; r < free.size(); ++r) {
        ParameterUncertainty& pu = u.of[free[r]];
        pu.standardError = std::sqrt(covariance[r][r]);
        pu.waldLower = point[free[r]] - kZ95 * pu.standardError;
        pu.waldUpper = point[free[r]] + kZ95 * pu.standardError;
    }
    // a1 and a0 are parameters 1 and 2: free, they come first in `free`.
    u.hasCorrelation = !atBound[1] && !atBound[2];
    if (u.hasCorrelation) {
        u.correlationA1A0 = covariance[0][1] / std::sqrt(covariance[0][0] * covariance[1][1]);
    }
    return u;
}

}  // namespace sncurve
