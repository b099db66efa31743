/*
 * Checks the life quantiles of a Weibull line, whose scale ETA is log-linear in stress, against
 * closed forms, finite differences and each other. The plain life is tied to ETA first; the
 * logarithmic life, its gradient and the stress at a life are then compared with that plain life
 * or with differences of the logarithmic one.
 */
#include "model/quantile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sncurve {
namespace {

double Eta(const Eigen::VectorXd& p, double Sa) {
    return std::pow(10.0, p[kA0] + p[kA1] * std::log10(Sa));
}

TEST(QuantileLife, CharacteristicLifeAndMedianHitTheirClosedForms) {
    const double pEta = 1.0 - std::exp(-1.0);  // -ln(1 - p) = 1: N_p = ETA for any BETA
    const Eigen::VectorXd params[] = {LineParameters(-5.96, 16.65, 2.21),
                                      LineParameters(-3.15, 9.21, 4.61),
                                      LineParameters(-0.5, 3.0, 0.6)};
    for (const Eigen::VectorXd& p : params) {
        for (double Sa : {10.0, 85.2, 145.9, 1000.0}) {
            EXPECT_NEAR(QuantileLife(p, Sa, pEta), Eta(p, Sa), 1e-14 * Eta(p, Sa)) << Sa;
        }
    }
    // With BETA = 1 the quantile is ETA * -ln(1 - p), so the median is ETA * ln 2: at Sa = 100,
    // ETA is 10^(15 - 8) = 1e7 and the median about 6.93e6.
    const Eigen::VectorXd exponential = LineParameters(-4.0, 15.0, 1.0);
    for (double Sa : {100.0, 250.0}) {
        const double expected = Eta(exponential, Sa) * std::numbers::ln2;
        EXPECT_NEAR(QuantileLife(exponential, Sa, 0.5), expected, 1e-14 * expected) << Sa;
    }
}

// ETA cancels in the ratio, leaving (ln 10 / -ln 0.9)^(1 / BETA), so the line and stress chosen
// here don't matter. It is about 21.85 at BETA = 1 and 4.04 at BETA = 2.210483.
TEST(QuantileLife, ScatterRatioIsTheRatioOfTheNinetyAndTenPercentLives) {
    for (double BETA : {0.500001, 1.0, 2.210483, 4.611678}) {
        const Eigen::VectorXd p = LineParameters(-3.0, 10.0, BETA);
        const double ratio = QuantileLife(p, 120.0, 0.9) / QuantileLife(p, 120.0, 0.1);
        EXPECT_NEAR(ScatterRatio(BETA), ratio, 1e-12 * ratio) << BETA;
    }
    EXPECT_NEAR(ScatterRatio(1.0), std::numbers::ln10 / -std::log(0.9), 1e-12);
}

TEST(LogQuantileLife, IsTheLogOfTheLifeWithAGradientThatMatchesDifferences) {
    const Eigen::VectorXd p = LineParameters(-3.92, 14.81, 3.07);
    for (double Sa : {100.0, 160.0}) {
        for (double prob : {0.01, 0.1, 0.5}) {
            const double x = std::log10(Sa);
            const double life = QuantileLife(p, Sa, prob);
            EXPECT_NEAR(LogQuantileLife(p, x, prob), std::log(life), 1e-13 * std::log(life));
            // ln N_p is linear in a1 and a0, so their central differences carry rounding error
            // alone; only BETA adds a truncation error, which shrinks with the square of the step.
            const Eigen::VectorXd g = LogQuantileGradient(p, x, prob);
            for (Eigen::Index j = 0; j < 3; ++j) {
                Eigen::VectorXd up = p;
                Eigen::VectorXd down = p;
                up[j] += 1e-6;
                down[j] -= 1e-6;
                const double difference =
                    (LogQuantileLife(up, x, prob) - LogQuantileLife(down, x, prob)) / 2e-6;
                EXPECT_NEAR(g[j], difference, 1e-7 * std::max(1.0, std::abs(difference)));
            }
        }
    }
}

// The stress at a life inverts the life at a stress: forward after inverse
// gives the life back to 1e-9.
TEST(Log10StressAtLife, InvertsTheQuantileLife) {
    const Eigen::VectorXd params[] = {LineParameters(-5.960024, 16.65076, 2.210483),
                                      LineParameters(-3.92, 14.81, 3.07),
                                      LineParameters(-0.5, 3.0, 0.6)};
    for (const Eigen::VectorXd& p : params) {
        for (double life : {1e3, 2e6, 1e8}) {
            for (double prob : {0.001, 0.1, 0.5, 0.9}) {
                // The inverse returns log10 of the stress while QuantileLife takes the stress
                // itself. The shallow line reaches extreme values: slope -0.5 at a life of 1e8 and
                // p = 0.5 gives a log10 stress near -10.5.
                const double Sa = std::pow(10.0, Log10StressAtLife(p, life, prob));
                EXPECT_NEAR(QuantileLife(p, Sa, prob), life, 1e-9 * life)
                    << life << " at p = " << prob;
            }
        }
    }
}

}  // namespace
}  // namespace sncurve
