/*
 * Checks EvaluateSmoothCost in two stages: its value against the plain Cost, then its gradient and
 * Hessian against differences of its own results. Both tests share one table of six records with
 * mixed flags, which Cost reads directly and the smooth form reads as a converted sample. The
 * value test carries the other one, since differences of a wrong value would agree with equally
 * wrong derivatives.
 */
#include "model/smooth_cost.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "model/cost.hpp"

namespace sncurve {
namespace {

const DataTable kTable = {{145.9, 5733, 1},  {116.4, 15616, 1}, {100.1, 12076, 1},
                          {89.7, 120000, 0}, {85.2, 13949, 1},  {80.8, 150000, 0}};
// Has to stay below kTable: objects at namespace scope in one file are initialised in order of
// definition, and this one reads the table.
const CensoredSample kSample = ToCensoredSample(kTable);

TEST(SmoothCost, EqualsTheCostWhereNoGuardActs) {
    for (const Eigen::VectorXd& p :
         {LineParameters(-5.96, 16.65, 2.21), LineParameters(-4.0, 13.0, 1.3)}) {
        const double cost = Cost(kTable, ToParamVector(p));
        EXPECT_NEAR(EvaluateSmoothCost(kSample, p).value, cost, 1e-12 * std::abs(cost));
    }
}

// Central differences of the value for the gradient and of the gradient for
// the Hessian, at points on both sides of the maximum.
TEST(SmoothCost, DerivativesMatchCentralDifferences) {
    const Eigen::VectorXd points[] = {LineParameters(-5.96, 16.65, 2.21),
                                      LineParameters(-4.0, 13.0, 1.3),
                                      LineParameters(-7.0, 19.0, 3.5)};
    for (const Eigen::VectorXd& p : points) {
        const SmoothCost c = EvaluateSmoothCost(kSample, p);
        for (Eigen::Index j = 0; j < 3; ++j) {
            // The step scales with the parameter but is at least 1e-6: 16.65 moves by 1.665e-5.
            const double h = 1e-6 * std::max(1.0, std::abs(p[j]));
            Eigen::VectorXd up = p;
            Eigen::VectorXd down = p;
            up[j] += h;
            down[j] -= h;
            const SmoothCost cu = EvaluateSmoothCost(kSample, up);
            const SmoothCost cd = EvaluateSmoothCost(kSample, down);
            const double gradient = (cu.value - cd.value) / (2.0 * h);
            EXPECT_NEAR(c.gradient[j], gradient, 1e-5 * std::max(1.0, std::abs(gradient)))
                << "d/dp" << j << " at BETA " << p[kBeta];
            for (Eigen::Index k = 0; k < 3; ++k) {
                // Moving parameter j gives row j, so (j, k) and (k, j) are checked against
                // separate differences.
                const double second = (cu.gradient[k] - cd.gradient[k]) / (2.0 * h);
                EXPECT_NEAR(c.hessian(j, k), second, 1e-5 * std::max(1.0, std::abs(second)))
                    << "d2/dp" << j << "dp" << k << " at BETA " << p[kBeta];
            }
        }
    }
}

}  // namespace
}  // namespace sncurve
