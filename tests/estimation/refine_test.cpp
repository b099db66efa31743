#include "estimation/refine.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "estimation/data_loader.hpp"
#include "estimation/settings.hpp"
#include "estimation/uncertainty.hpp"
#include "model/cost.hpp"
#include "model/smooth_cost.hpp"
#include "tests/support/report_fixtures.hpp"

namespace sncurve {
namespace {

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << actual << " vs " << expected;
}

// Maximum-likelihood points of the same model and cost from an independent
// statistics package, reached from a start far from them.
TEST(RefineEstimate, ReachesReferenceFiguresFromAPoorStart) {
    const std::string dir = testing::SharedDataDir();
    if (dir.empty()) GTEST_SKIP() << "shared data sets absent";
    struct Case {
        const char* file;
        double a1, a0, BETA, cost;
    };
    const Case cases[] = {
        {"nelson_superalloy.txt", -5.960024, 16.65076, 2.210483, 249.1253725},
        {"wafo_sn.txt", -3.148676, 9.206450, 4.611678, 475.4137450},
    };
    const ParamVector poorStart = {0, -1.0, 3.0, 1.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const LoadResult loaded = LoadTestData(dir + "/" + c.file);
        ASSERT_TRUE(loaded);
        const DataTable& table = *loaded;
        const Refinement r = RefineEstimate(table, poorStart);
        ASSERT_TRUE(r.ok) << r.message;
        ExpectRelative(r.point[1], c.a1, 1e-6, "a1");
        ExpectRelative(r.point[2], c.a0, 1e-6, "a0");
        ExpectRelative(r.point[3], c.BETA, 1e-6, "BETA");
        ExpectRelative(Cost(table, r.point), c.cost, 1e-8, "cost");
        EXPECT_FALSE(r.atBound[1] || r.atBound[2] || r.atBound[3]);
    }
}

TEST(RefineEstimate, StopsOnTheShapeBoundWhenTheFreeMaximumLiesBelowIt) {
    const DataTable& table = testing::kWideScatter;
    const Refinement r = RefineEstimate(table, ParamVector{0, -2.0, 8.0, 4.0});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.point[3], settings::kLower[3]);
    EXPECT_TRUE(r.atBound[3]);
    EXPECT_FALSE(r.atBound[1] || r.atBound[2]);
    // The cost still falls towards smaller BETA: the bound, not a maximum, stops it.
    EXPECT_GT(EvaluateSmoothCost(table, r.point).gradient[3], 0.0);

    const Uncertainty u =
        EstimateUncertainty(EvaluateSmoothCost(table, r.point).hessian, r.point, r.atBound);
    ASSERT_TRUE(u.ok);
    EXPECT_TRUE(u.of[3].atBound);
    EXPECT_GT(u.of[1].standardError, 0.0);
    EXPECT_GT(u.of[2].standardError, 0.0);
    EXPECT_TRUE(u.hasCorrelation);
}

TEST(RefineEstimate, BringsAStartOutsideTheBoundsIntoThem) {
    const DataTable& table = testing::kWideScatter;
    const Refinement r = RefineEstimate(table, ParamVector{0, 5.0, -80.0, 70.0});
    for (std::size_t j = 1; j <= 3; ++j) {
        EXPECT_GE(r.point[j], settings::kLower[j]);
        EXPECT_LE(r.point[j], settings::kUpper[j]);
    }
}

// Starts where a plain Newton step fails: the Hessian is indefinite, so the
// step must be damped; or every z^BETA (nearly) underflows, so the cost is
// (nearly) linear in a1 and a0 and the Newton step leaves the box by hundreds
// of orders of magnitude. From each the search reaches the point it reaches from the start
// of the bounded case above, and the free part of the gradient vanishes there.
TEST(RefineEstimate, ReachesTheMaximumWhereAPlainNewtonStepFails) {
    const DataTable& table = testing::kWideScatter;
    const Refinement other = RefineEstimate(table, ParamVector{0, -2.0, 8.0, 4.0});
    ASSERT_TRUE(other.ok) << other.message;
    struct Case {
        const char* what;
        ParamVector start;
    };
    const Case cases[] = {
        {"indefinite Hessian", {0, -0.5, 15.0, 1.0}},
        {"z^BETA underflows to 0", {0, -0.01, 1000.0, 0.500001}},
        {"z^BETA near 1e-200", {0, -0.01, 400.0, 0.500001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not positive definite at the start: the uncertainty cannot invert it.
        const SmoothCost atStart = EvaluateSmoothCost(table, c.start);
        ASSERT_FALSE(EstimateUncertainty(atStart.hessian, c.start, {}).ok);

        const Refinement r = RefineEstimate(table, c.start);
        ASSERT_TRUE(r.ok) << r.message;
        for (std::size_t j = 1; j <= 3; ++j) ExpectRelative(r.point[j], other.point[j], 1e-9, "x");
        EXPECT_EQ(r.point[3], settings::kLower[3]);
        const SmoothCost atEnd = EvaluateSmoothCost(table, r.point);
        for (std::size_t j = 1; j <= 2; ++j) {
            EXPECT_LE(std::abs(atEnd.gradient[j]) * std::abs(r.point[j]), 1e-8 * atEnd.value);
        }
    }
}

// z^BETA overflows at the start: there is no cost to lower, and the search
// says so instead of returning the start as a maximum.
TEST(RefineEstimate, FailsWhenTheCostIsNotFiniteAtTheStart) {
    const DataTable& table = testing::kWideScatter;
    const ParamVector start = {0, -0.01, -50.0, 50.0};
    ASSERT_FALSE(std::isfinite(EvaluateSmoothCost(table, start).value));
    const Refinement r = RefineEstimate(table, start);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("not finite"), std::string::npos) << r.message;
    EXPECT_EQ(r.point, start);
}

TEST(EstimateUncertainty, InvertsTheInformationOfTheFreeParameters) {
    // Information of (a1, a0) [[4, 2], [2, 4]]: covariance [[1/3, -1/6], [-1/6, 1/3]];
    // BETA decoupled with information 100.
    ParamMatrix h{};
    h[1][1] = 4.0;
    h[1][2] = h[2][1] = 2.0;
    h[2][2] = 4.0;
    h[3][3] = 100.0;
    const ParamVector point = {0, -3.0, 10.0, 2.0};
    const Uncertainty all = EstimateUncertainty(h, point, {false, false, false, false});
    ASSERT_TRUE(all.ok);
    EXPECT_NEAR(all.of[1].standardError, std::sqrt(1.0 / 3.0), 1e-15);
    EXPECT_NEAR(all.of[3].standardError, 0.1, 1e-15);
    EXPECT_NEAR(all.of[3].waldLower, 2.0 - 1.959963984540054 * 0.1, 1e-14);
    EXPECT_NEAR(all.of[3].waldUpper, 2.0 + 1.959963984540054 * 0.1, 1e-14);
    EXPECT_NEAR(all.correlationA1A0, -0.5, 1e-15);

    // a0 on a bound: a1 alone keeps its information 4.
    const Uncertainty bounded = EstimateUncertainty(h, point, {false, false, true, false});
    ASSERT_TRUE(bounded.ok);
    EXPECT_NEAR(bounded.of[1].standardError, 0.5, 1e-15);
    EXPECT_TRUE(bounded.of[2].atBound);
    EXPECT_FALSE(bounded.hasCorrelation);

    h[1][2] = h[2][1] = 5.0;  // not positive definite
    EXPECT_FALSE(EstimateUncertainty(h, point, {false, false, false, false}).ok);
}

}  // namespace
}  // namespace sncurve
