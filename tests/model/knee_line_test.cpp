#include "model/knee_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/fixed_parameters.hpp"

namespace sncurve {
namespace {

Eigen::VectorXd Point(double kneeSa, double k2) {
    Eigen::VectorXd p(5);
    p << -5.0, 18.2, 0.15, std::log(kneeSa), k2;
    return p;
}

// Failures and run-outs above and below a knee at 240.
CensoredSample Sample() {
    return {{std::log10(400.0), std::log(1.2e5), true}, {std::log10(400.0), std::log(0.8e5), true},
            {std::log10(300.0), std::log(4.0e5), true}, {std::log10(300.0), std::log(1e6), false},
            {std::log10(250.0), std::log(1.5e6), true}, {std::log10(200.0), std::log(9e6), true},
            {std::log10(200.0), std::log(1e7), false},  {std::log10(180.0), std::log(1e7), false}};
}

// The cost's gradient against central differences of its value, its Hessian against those of
// the gradient, on both branches of a second slope and at the knee's level.
TEST(KneeLine, CostDerivativesMatchCentralDifferences) {
    const CensoredSample sample = Sample();
    const Model& model = KneeLine();
    for (const Eigen::VectorXd& p : {Point(240.0, 9.0), Point(240.0, 3.0), Point(190.0, 7.0)}) {
        const SmoothCost c = model.Cost(sample, p);
        ASSERT_TRUE(std::isfinite(c.value));
        for (Eigen::Index j = 0; j < p.size(); ++j) {
            const double h = 1e-6 * std::max(1.0, std::abs(p[j]));
            Eigen::VectorXd up = p, down = p;
            up[j] += h;
            down[j] -= h;
            const SmoothCost cu = model.Cost(sample, up);
            const SmoothCost cd = model.Cost(sample, down);
            EXPECT_NEAR(c.gradient[j], (cu.value - cd.value) / (2 * h),
                        1e-5 * std::max(1.0, std::abs(c.gradient[j])))
                << j;
            for (Eigen::Index i = 0; i < p.size(); ++i) {
                EXPECT_NEAR(c.hessian(i, j), (cu.gradient[i] - cd.gradient[i]) / (2 * h),
                            1e-4 * std::max(1.0, std::abs(c.hessian(i, j))))
                    << i << ", " << j;
            }
        }
    }
}

// Below a horizontal knee nothing fails: a failure there has no likelihood, a run-out there
// adds nothing, every quantile is infinite and the share ever failing is 0.
TEST(KneeLine, HorizontalKneeIsAFatigueLimit) {
    const Model& model = KneeLine();
    const Eigen::VectorXd p = Point(240.0, 0.0);
    CensoredSample above = Sample();
    above.erase(above.begin() + 5, above.end());
    CensoredSample withRunOut = above;
    withRunOut.push_back({std::log10(200.0), std::log(1e7), false});
    EXPECT_EQ(model.Cost(withRunOut, p).value, model.Cost(above, p).value);
    CensoredSample withFailure = above;
    withFailure.push_back({std::log10(200.0), std::log(9e6), true});
    EXPECT_EQ(model.Cost(withFailure, p).value, std::numeric_limits<double>::infinity());

    EXPECT_EQ(model.EverFailing(p, std::log10(239.0)), 0.0);
    EXPECT_EQ(model.EverFailing(p, std::log10(241.0)), 1.0);
    EXPECT_EQ(model.LogQuantileLife(p, std::log10(239.0), 0.5).value,
              std::numeric_limits<double>::infinity());
    // Beyond the knee's life every life is reached at S_D itself.
    EXPECT_NEAR(model.Log10StressAtLife(p, 1e9, 0.5), std::log10(240.0), 1e-12);
    ASSERT_TRUE(model.HasFatigueLimit());
    EXPECT_FALSE(model.LimitVaries());
    EXPECT_NEAR(std::exp(model.LogLimitQuantile(p, 0.1).value), 240.0, 1e-9);
}

// The knee's places: the tested levels but the highest, increasing, as ln Sa.
TEST(KneeLine, BreaksAtTheTestedLevelsButTheHighest) {
    const std::vector<double> breaks = KneeLine().Breaks(Sample());
    const std::vector<double> expected = {std::log(180.0), std::log(200.0), std::log(250.0),
                                          std::log(300.0)};
    ASSERT_EQ(breaks.size(), expected.size());
    for (std::size_t i = 0; i < breaks.size(); ++i) EXPECT_NEAR(breaks[i], expected[i], 1e-12);
}

// The second slope is held horizontal unless --fix gives it, within its range; with it, the four
// others may not all be fixed.
TEST(KneeLine, SecondSlopeIsHeldUntilFixed) {
    const Model& model = KneeLine();
    EXPECT_TRUE(IsFixed(model, kKneeK2));
    EXPECT_EQ(model.Box().lower[kKneeK2], 0.0);
    const std::vector<FixedParameter> nine = {{"k2", 9.0}};
    ASSERT_EQ(FixedParameterFault(model, nine), "");
    const std::shared_ptr<const Model> fixed = FixParameters(model, nine);
    EXPECT_EQ(fixed->Box().lower[kKneeK2], 9.0);
    EXPECT_EQ(fixed->FixableBox().upper[kKneeK2], 9.0);
    EXPECT_EQ(fixed->PiecewiseParameter(), kKneeLnSD);
    EXPECT_NE(FixedParameterFault(model, std::vector<FixedParameter>{{"k2", 1e3}}), "");
    const std::vector<FixedParameter> others = {
        {"b1", -5.0}, {"b0", 18.0}, {"sigma", 0.2}, {"ln_SD", 5.5}};
    EXPECT_NE(FixedParameterFault(model, others).find("every parameter"), std::string::npos);
}

}  // namespace
}  // namespace sncurve
