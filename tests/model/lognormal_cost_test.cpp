#include "model/lognormal_cost.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sncurve {
namespace {

// Failures and run-outs, one run-out far in the upper tail where Q(z) needs
// its continued fraction.
const CensoredSample kSample = {
    {2.0, std::log(1e6), true},  {2.0, std::log(3e6), true},  {2.1, std::log(4e5), true},
    {2.1, std::log(9e5), false}, {1.9, std::log(1e7), false}, {2.2, std::log(2e5), true},
    {2.2, std::log(1e9), false},
};

// The terms written out from the normal density of log10 N, with the
// Jacobian 1 / (N ln 10) that makes it a density of N; the far run-out is left
// out because erfc cannot resolve its tail.
TEST(LogNormalCost, IsTheNegativeLogLikelihoodOfTheLifeItself) {
    const CensoredSample near(kSample.begin(), kSample.end() - 1);
    const Eigen::VectorXd q = LineParameters(-4.0, 14.0, 0.3);
    double expected = 0.0;
    for (const CensoredLife& r : near) {
        const double z = (r.lnN / std::numbers::ln10 - (q[kB0] + q[kB1] * r.log10Sa)) / q[kSigma];
        const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi) /
                               (q[kSigma] * std::exp(r.lnN) * std::numbers::ln10);
        expected -= std::log(r.failure ? density : 0.5 * std::erfc(z / std::sqrt(2.0)));
    }
    EXPECT_NEAR(EvaluateLogNormalCost(near, q).value, expected, 1e-12 * std::abs(expected));
}

TEST(LogNormalCost, DerivativesMatchCentralDifferences) {
    for (const Eigen::VectorXd& q :
         {LineParameters(-4.0, 14.0, 0.3), LineParameters(-3.0, 12.5, 0.8),
          LineParameters(-5.0, 16.0, 0.15)}) {
        const SmoothCost c = EvaluateLogNormalCost(kSample, q);
        for (Eigen::Index j = 0; j < 3; ++j) {
            const double h = 1e-6 * std::max(1.0, std::abs(q[j])) * (j == kSigma ? 0.1 : 1.0);
            Eigen::VectorXd up = q;
            Eigen::VectorXd down = q;
            up[j] += h;
            down[j] -= h;
            const SmoothCost cu = EvaluateLogNormalCost(kSample, up);
            const SmoothCost cd = EvaluateLogNormalCost(kSample, down);
            const double gradient = (cu.value - cd.value) / (2.0 * h);
            EXPECT_NEAR(c.gradient[j], gradient, 1e-5 * std::max(1.0, std::abs(gradient))) << j;
            for (Eigen::Index k = 0; k < 3; ++k) {
                const double second = (cu.gradient[k] - cd.gradient[k]) / (2.0 * h);
                EXPECT_NEAR(c.hessian(j, k), second, 1e-5 * std::max(1.0, std::abs(second)))
                    << j << "," << k;
            }
        }
    }
}

}  // namespace
}  // namespace sncurve
