#include "model/model.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "model/knee_line.hpp"
#include "model/lognormal_line.hpp"
#include "model/random_fatigue_limit.hpp"
#include "model/weibull_line.hpp"

namespace sncurve {
namespace {

// Each model with a point inside its box.
struct Case {
    const Model& model;
    Eigen::VectorXd point;
};

// The knee line (b1, b0, sigma, ln_SD, k2) at points inside its box: its second slope 9 with the
// knee at 240, so that Sa 120 to 150 and lives beyond 1e7 lie on the bent branch, and horizontal
// with the knee at 100, below them.
Eigen::VectorXd KneePoint(double kneeSa, double k2) {
    Eigen::VectorXd p(5);
    p << -5.0, 18.2, 0.15, std::log(kneeSa), k2;
    return p;
}

// A random fatigue limit (b1, b0, sigma, mu_g, sigma_g) with its median limit at 100, below the
// stresses of the tests, and its lives near 1e7 at Sa 150.
Eigen::VectorXd LimitPoint() {
    Eigen::VectorXd p(5);
    p << -5.0, 36.0, 0.3, std::log(100.0), 0.05;
    return p;
}

std::vector<Case> Cases() {
    return {{WeibullLine(), Eigen::Vector3d(-4.0, 15.0, 3.0)},
            {LogNormalLine(), Eigen::Vector3d(-4.0, 14.0, 0.3)},
            {KneeLine(), KneePoint(240.0, 9.0)},
            {KneeLine(), KneePoint(100.0, 0.0)},
            {RandomFatigueLimit(Family::kNormal, Family::kNormal), LimitPoint()}};
}

// The gradient of ln N_p against central differences of its value, the Hessian against
// central differences of the gradient.
TEST(Model, QuantileDerivativesMatchCentralDifferences) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.model.Name()));
        for (const double prob : {0.05, 0.5, 0.9}) {
            const double x = std::log10(150.0);
            const LogQuantile q = c.model.LogQuantileLife(c.point, x, prob);
            const Eigen::MatrixXd hessian = c.model.LogQuantileHessian(c.point, x, prob);
            for (Eigen::Index j = 0; j < c.point.size(); ++j) {
                const double h = 1e-5 * std::max(0.1, std::abs(c.point[j]));
                Eigen::VectorXd up = c.point;
                Eigen::VectorXd down = c.point;
                up[j] += h;
                down[j] -= h;
                const LogQuantile qu = c.model.LogQuantileLife(up, x, prob);
                const LogQuantile qd = c.model.LogQuantileLife(down, x, prob);
                EXPECT_NEAR(q.gradient[j], (qu.value - qd.value) / (2 * h), 1e-6) << j;
                for (Eigen::Index i = 0; i < c.point.size(); ++i) {
                    EXPECT_NEAR(hessian(i, j), (qu.gradient[i] - qd.gradient[i]) / (2 * h), 1e-5)
                        << i << ", " << j;
                }
            }
            EXPECT_EQ(hessian.row(c.model.Intercept()).norm(), 0.0);
        }
    }
}

// The stress at a life inverts ln N_p, the model's own formula and the generic bisection alike.
TEST(Model, StressAtLifeInvertsTheQuantile) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.model.Name()));
        for (const double life : {1e4, 1e6, 1e8}) {
            const double x = c.model.Log10StressAtLife(c.point, life, 0.1);
            EXPECT_NEAR(c.model.LogQuantileLife(c.point, x, 0.1).value, std::log(life), 1e-9);
            EXPECT_NEAR(c.model.Model::Log10StressAtLife(c.point, life, 0.1), x, 1e-11);
        }
    }
}

// 20000 tests at one level: the share failing before N_p is p (four standard errors), and
// lives beyond the censoring time become run-outs there.
TEST(Model, SimulatesItsOwnQuantiles) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.model.Name()));
        const double x = std::log10(120.0);
        const double lnCensoring = c.model.LogQuantileLife(c.point, x, 0.7).value;
        const TestDesign design(20000, DesignedTest{x, lnCensoring});
        std::mt19937_64 generator = ReplicateGenerator(7, 3);
        const CensoredSample sample = c.model.Simulate(c.point, design, generator);
        ASSERT_EQ(sample.size(), design.size());
        for (const double prob : {0.1, 0.5, 0.7}) {
            const double lnLife = c.model.LogQuantileLife(c.point, x, prob).value;
            double below = 0.0;
            for (const CensoredLife& r : sample) below += r.failure && r.lnN < lnLife ? 1.0 : 0.0;
            const double n = static_cast<double>(sample.size());
            EXPECT_NEAR(below / n, prob, 4.0 * std::sqrt(prob * (1.0 - prob) / n)) << prob;
        }
        for (const CensoredLife& r : sample) {
            if (r.failure) {
                EXPECT_LT(r.lnN, lnCensoring);
            } else {
                EXPECT_EQ(r.lnN, lnCensoring);
            }
        }
    }
}

}  // namespace
}  // namespace sncurve
