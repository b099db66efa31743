#include "inference/refine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "inference/bounded_newton.hpp"
#include "inference/uncertainty.hpp"
#include "model/cost.hpp"
#include "model/parameter_box.hpp"
#include "model/smooth_cost.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/report_fixtures.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << actual << " vs " << expected;
}

const ParameterBox kBox = EstimationBox();
const Eigen::VectorXd kPoorStart = LineParameters(-1.0, 3.0, 1.0);

// Maximum-likelihood points of the same model and cost from an independent
// statistics package, reached from a start far from them.
struct Reference {
    double a1, a0, BETA, cost;
};

void ExpectReference(const CensoredSample& sample, const Reference& c) {
    const Refinement r = RefineEstimate(WeibullLine(), sample, kPoorStart);
    ASSERT_TRUE(r.converged) << DescribeNewtonStop(r.stop);
    ExpectRelative(r.estimate[kA1], c.a1, 1e-6, "a1");
    ExpectRelative(r.estimate[kA0], c.a0, 1e-6, "a0");
    ExpectRelative(r.estimate[kBeta], c.BETA, 1e-6, "BETA");
    ExpectRelative(EvaluateSmoothCost(sample, r.estimate).value, c.cost, 1e-8, "cost");
    ExpectRelative(r.atEstimate.value, c.cost, 1e-8, "cost at the estimate");
    EXPECT_FALSE(r.onBound[0] || r.onBound[1] || r.onBound[2]);
}

TEST(RefineEstimate, ReachesTheReferenceFiguresOfTheExampleFromAPoorStart) {
    ExpectReference(testing::ExampleSample(),
                    {-3.920415287, 14.81218685, 3.072070953, 388.5763693872});
}

TEST(RefineEstimate, ReachesTheReferenceFiguresOfSharedDataFromAPoorStart) {
    struct Case {
        const char* file;
        Reference reference;
    };
    const Case cases[] = {
        {"nelson_superalloy.txt", {-5.960024, 16.65076, 2.210483, 249.1253725}},
        {"wafo_sn.txt", {-3.148676, 9.206450, 4.611678, 475.4137450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<CensoredSample> sample = testing::SharedSample(c.file);
        if (!sample) GTEST_SKIP() << testing::kNoSharedData;
        ExpectReference(*sample, c.reference);
    }
}

const CensoredSample kWideScatter = ToCensoredSample(testing::kWideScatter);

TEST(RefineEstimate, StopsOnTheShapeBoundWhenTheFreeMaximumLiesBelowIt) {
    const Refinement r =
        RefineEstimate(WeibullLine(), kWideScatter, LineParameters(-2.0, 8.0, 4.0));
    ASSERT_TRUE(r.converged) << DescribeNewtonStop(r.stop);
    EXPECT_EQ(r.estimate[kBeta], kBox.lower[kBeta]);
    EXPECT_TRUE(r.onBound[kBeta]);
    EXPECT_FALSE(r.onBound[kA1] || r.onBound[kA0]);
    // The cost still falls towards smaller BETA: the bound, not a maximum, stops it.
    EXPECT_GT(EvaluateSmoothCost(kWideScatter, r.estimate).gradient[kBeta], 0.0);

    const Uncertainty u = EstimateUncertainty(r.atEstimate.hessian, r.estimate, r.onBound);
    ASSERT_TRUE(u.invertible);
    EXPECT_TRUE(u.parameter[kBeta].onBound);
    EXPECT_GT(u.parameter[kA1].standardError, 0.0);
    EXPECT_GT(u.parameter[kA0].standardError, 0.0);
    EXPECT_EQ(u.covariance(kBeta, kBeta), 0.0);
    EXPECT_TRUE(u.hasCorrelation);
}

TEST(RefineEstimate, BringsAStartOutsideTheBoundsIntoThem) {
    const Refinement r =
        RefineEstimate(WeibullLine(), kWideScatter, LineParameters(5.0, -80.0, 70.0));
    for (Eigen::Index j = 0; j < 3; ++j) {
        EXPECT_GE(r.estimate[j], kBox.lower[j]);
        EXPECT_LE(r.estimate[j], kBox.upper[j]);
    }
}

// Starts where a plain Newton step fails: the Hessian is indefinite, so the
// step must be damped; or every z^BETA (nearly) underflows, so the cost is
// (nearly) linear in a1 and a0 and the Newton step leaves the box by hundreds
// of orders of magnitude. From each the search reaches the point it reaches from the start
// of the bounded case above, and the free part of the gradient vanishes there.
TEST(RefineEstimate, ReachesTheMaximumWhereAPlainNewtonStepFails) {
    const Refinement other =
        RefineEstimate(WeibullLine(), kWideScatter, LineParameters(-2.0, 8.0, 4.0));
    ASSERT_TRUE(other.converged) << DescribeNewtonStop(other.stop);
    struct Case {
        const char* what;
        Eigen::VectorXd start;
    };
    const Case cases[] = {
        {"indefinite Hessian", LineParameters(-0.5, 15.0, 1.0)},
        {"z^BETA underflows to 0", LineParameters(-0.01, 1000.0, 0.500001)},
        {"z^BETA near 1e-200", LineParameters(-0.01, 400.0, 0.500001)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not positive definite at the start: the uncertainty cannot invert it.
        const SmoothCost atStart = EvaluateSmoothCost(kWideScatter, c.start);
        ASSERT_FALSE(EstimateUncertainty(atStart.hessian, c.start, {}).invertible);

        const Refinement r = RefineEstimate(WeibullLine(), kWideScatter, c.start);
        ASSERT_TRUE(r.converged) << DescribeNewtonStop(r.stop);
        for (Eigen::Index j = 0; j < 3; ++j) {
            ExpectRelative(r.estimate[j], other.estimate[j], 1e-9, "x");
        }
        EXPECT_EQ(r.estimate[kBeta], kBox.lower[kBeta]);
        const SmoothCost atEnd = EvaluateSmoothCost(kWideScatter, r.estimate);
        for (Eigen::Index j : {kA1, kA0}) {
            EXPECT_LE(std::abs(atEnd.gradient[j]) * std::abs(r.estimate[j]), 1e-8 * atEnd.value);
        }
    }
}

// A cost whose Hessian understates its curvature 1e17 times: every Newton step overshoots and
// the line search halves it some forty times, while the cost keeps falling towards the far
// bound. The minimisation stops at its limit of evaluations, long before a thousand
// iterations of such steps.
TEST(MinimiseBoundedNewton, StopsAtItsLimitOfEvaluations) {
    const SmoothObjective crawl = [](const Eigen::VectorXd& x) {
        SmoothCost c;
        c.value = -std::log(x[0]);
        c.gradient = Eigen::VectorXd::Constant(1, -1.0 / x[0]);
        c.hessian = Eigen::MatrixXd::Constant(1, 1, 1e-17 / x[0] / x[0]);
        return c;
    };
    const ParameterBox box{Eigen::VectorXd::Constant(1, 1.0), Eigen::VectorXd::Constant(1, 1e140)};
    const BoundedNewtonResult r =
        MinimiseBoundedNewton(crawl, Eigen::VectorXd::Constant(1, 2.0), box);
    EXPECT_EQ(r.stop, NewtonStop::kIterationLimit);
    EXPECT_GE(r.evaluations, 1000);
    EXPECT_LT(r.evaluations, 1100);
    EXPECT_LT(r.iterations, 100);
    EXPECT_LT(r.x[0], 1e140);
    EXPECT_NE(std::string(DescribeNewtonStop(r.stop)).find("evaluations"), std::string::npos);
}

// A cost of 1e7 whose value carries a noise of 1e-3, as a sum over a million records does, while
// its derivatives are smooth. Near the minimum Newton promises decreases the noise hides: with the
// noise as the rounding the minimisation stops there, converged, where without it the steps are
// halved and damped in the noise many times over.
TEST(MinimiseBoundedNewton, StopsWhereTheCostsRoundingHidesTheDecrease) {
    constexpr double kNoise = 1e-3;
    const SmoothObjective noisy = [](const Eigen::VectorXd& x) {
        const double u = x[0] - 1.0;
        SmoothCost c;
        c.value = 1e7 + (std::cosh(u) - 1.0) + kNoise * std::sin(1e8 * x[0]);
        c.gradient = Eigen::VectorXd::Constant(1, std::sinh(u));
        c.hessian = Eigen::MatrixXd::Constant(1, 1, std::cosh(u));
        return c;
    };
    const ParameterBox box{Eigen::VectorXd::Constant(1, -10.0), Eigen::VectorXd::Constant(1, 10.0)};
    const Eigen::VectorXd start = Eigen::VectorXd::Constant(1, 3.0);
    const BoundedNewtonResult plain = MinimiseBoundedNewton(noisy, start, box);
    const BoundedNewtonResult withRounding = MinimiseBoundedNewton(noisy, start, box, 2.0 * kNoise);
    EXPECT_EQ(withRounding.stop, NewtonStop::kCostChange);
    EXPECT_LE(withRounding.evaluations, 8) << withRounding.evaluations;
    // Within the distance at which the cost rises by the rounding.
    EXPECT_LT(std::abs(withRounding.x[0] - 1.0), std::sqrt(4.0 * kNoise));
    EXPECT_GT(plain.evaluations, 4 * withRounding.evaluations)
        << plain.evaluations << " evaluations without the rounding, stopped with "
        << DescribeNewtonStop(plain.stop);
}

// z^BETA overflows at the start: there is no cost to lower, and the search
// says so instead of returning the start as a maximum.
TEST(RefineEstimate, StopsWhenTheCostIsNotFiniteAtTheStart) {
    const Eigen::VectorXd start = LineParameters(-0.01, -50.0, 50.0);
    ASSERT_FALSE(std::isfinite(EvaluateSmoothCost(kWideScatter, start).value));
    const Refinement r = RefineEstimate(WeibullLine(), kWideScatter, start);
    EXPECT_FALSE(r.converged);
    EXPECT_EQ(r.stop, NewtonStop::kNotFinite);
    EXPECT_NE(std::string(DescribeNewtonStop(r.stop)).find("not finite"), std::string::npos);
    EXPECT_EQ(r.estimate, start);
}

TEST(EstimateUncertainty, InvertsTheInformationOfTheFreeParameters) {
    // Information of (a1, a0) [[4, 2], [2, 4]]: covariance [[1/3, -1/6], [-1/6, 1/3]];
    // BETA decoupled with information 100.
    Eigen::MatrixXd h = Eigen::MatrixXd::Zero(3, 3);
    h(kA1, kA1) = 4.0;
    h(kA1, kA0) = h(kA0, kA1) = 2.0;
    h(kA0, kA0) = 4.0;
    h(kBeta, kBeta) = 100.0;
    const Eigen::VectorXd point = LineParameters(-3.0, 10.0, 2.0);
    const Uncertainty all = EstimateUncertainty(h, point, {false, false, false});
    ASSERT_TRUE(all.invertible);
    EXPECT_NEAR(all.parameter[kA1].standardError, std::sqrt(1.0 / 3.0), 1e-15);
    EXPECT_NEAR(all.parameter[kBeta].standardError, 0.1, 1e-15);
    EXPECT_NEAR(all.parameter[kBeta].waldLower, 2.0 - 1.959963984540054 * 0.1, 1e-14);
    EXPECT_NEAR(all.parameter[kBeta].waldUpper, 2.0 + 1.959963984540054 * 0.1, 1e-14);
    EXPECT_NEAR(all.correlationA1A0, -0.5, 1e-15);
    EXPECT_NEAR(all.covariance(kA1, kA0), -1.0 / 6.0, 1e-15);

    // a0 on a bound: a1 alone keeps its information 4.
    const Uncertainty bounded = EstimateUncertainty(h, point, {false, true, false});
    ASSERT_TRUE(bounded.invertible);
    EXPECT_NEAR(bounded.parameter[kA1].standardError, 0.5, 1e-15);
    EXPECT_TRUE(bounded.parameter[kA0].onBound);
    EXPECT_FALSE(bounded.hasCorrelation);
    EXPECT_EQ(bounded.covariance.row(kA0).norm(), 0.0);

    h(kA1, kA0) = h(kA0, kA1) = 5.0;  // not positive definite
    EXPECT_FALSE(EstimateUncertainty(h, point, {false, false, false}).invertible);
}

}  // namespace
}  // namespace sncurve
