#include "inference/condition_comparison.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "inference/refine.hpp"
#include "model/lognormal_line.hpp"
#include "model/model_catalogue.hpp"
#include "model/simulated_sample.hpp"
#include "model/weibull_line.hpp"

namespace sncurve {
namespace {

// Five levels of `perLevel` tests, stopped at 5e6 cycles.
TestDesign FiveLevels(int perLevel) {
    TestDesign design;
    for (const double Sa : {400.0, 350.0, 300.0, 260.0, 230.0}) {
        for (int i = 0; i < perLevel; ++i) design.push_back({std::log10(Sa), std::log(5e6)});
    }
    return design;
}

// Two groups of the Weibull line, the second living `factor` times as long.
std::vector<TestGroup> WeibullPair(double factor, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    const Eigen::VectorXd a = LineParameters(-5.0, 18.5, 3.0);
    const Eigen::VectorXd b = LineParameters(-5.0, 18.5 + std::log10(factor), 3.0);
    return {{"A", WeibullLine().Simulate(a, FiveLevels(6), generator)},
            {"B", WeibullLine().Simulate(b, FiveLevels(6), generator)}};
}

// log10 N of the records of an uncensored sample.
double Log10N(const CensoredLife& r) {
    return r.lnN / std::numbers::ln10;
}

// The log-likelihood of the lives N under a normal log10 N with residual sum of squares rss
// over n records at its maximum, sigma^2 = rss / n.
double NormalLogLikelihood(double rss, double n, double sumLnN) {
    const double sigma = std::sqrt(rss / n);
    return -0.5 * n * std::log(2.0 * std::numbers::pi) - n * std::log(sigma) - 0.5 * n - sumLnN -
           n * std::log(std::numbers::ln10);
}

// Least squares of y on the columns of x: the coefficients and the residual sum of squares.
std::pair<Eigen::VectorXd, double> LeastSquares(const Eigen::MatrixXd& x,
                                                const Eigen::VectorXd& y) {
    const Eigen::VectorXd b = x.colPivHouseholderQr().solve(y);
    return {b, (y - x * b).squaredNorm()};
}

TEST(CompareConditions, UncensoredLogNormalGroupsGiveTheLeastSquaresFits) {
    // Without run-outs the log-normal fits are least-squares lines: (a) each group its own
    // line and sigma, (b) each its own line with one sigma, (c) one slope with an intercept per
    // group, (d) one line. Three groups, the reference the middle one.
    std::mt19937_64 generator(7);
    TestDesign design;
    for (const double Sa : {400.0, 330.0, 280.0, 240.0}) {
        for (int i = 0; i < 4; ++i) design.push_back({std::log10(Sa), INFINITY});
    }
    std::vector<TestGroup> groups = {
        {"A", LogNormalLine().Simulate(LineParameters(-6.0, 20.0, 0.2), design, generator)},
        {"B", LogNormalLine().Simulate(LineParameters(-5.0, 17.6, 0.3), design, generator)},
        {"C", LogNormalLine().Simulate(LineParameters(-6.5, 21.5, 0.15), design, generator)}};
    const int n = static_cast<int>(design.size());
    const int reference = 1;

    Eigen::MatrixXd full = Eigen::MatrixXd::Zero(3 * n, 6);   // (b): own lines
    Eigen::MatrixXd shift = Eigen::MatrixXd::Zero(3 * n, 4);  // (c): slope, then intercepts
    Eigen::MatrixXd one = Eigen::MatrixXd::Zero(3 * n, 2);    // (d)
    Eigen::VectorXd y(3 * n);
    double sumLnN = 0.0;
    double separate = 0.0;
    for (int g = 0; g < 3; ++g) {
        Eigen::MatrixXd own(n, 2);
        Eigen::VectorXd ownY(n);
        double ownLnN = 0.0;
        for (int i = 0; i < n; ++i) {
            const CensoredLife& r =
                groups[static_cast<std::size_t>(g)].sample[static_cast<std::size_t>(i)];
            const int row = g * n + i;
            y[row] = Log10N(r);
            full(row, 2 * g) = 1.0;
            full(row, 2 * g + 1) = r.log10Sa;
            shift(row, 0) = r.log10Sa;
            shift(row, 1 + g) = 1.0;
            one(row, 0) = 1.0;
            one(row, 1) = r.log10Sa;
            own(i, 0) = 1.0;
            own(i, 1) = r.log10Sa;
            ownY[i] = y[row];
            ownLnN += r.lnN;
        }
        sumLnN += ownLnN;
        separate += NormalLogLikelihood(LeastSquares(own, ownY).second, n, ownLnN);
    }
    const double total = 3.0 * n;
    const double scatter = NormalLogLikelihood(LeastSquares(full, y).second, total, sumLnN);
    const auto [shiftB, shiftRss] = LeastSquares(shift, y);
    const double slope = NormalLogLikelihood(shiftRss, total, sumLnN);
    const double pooled = NormalLogLikelihood(LeastSquares(one, y).second, total, sumLnN);

    const std::array<const Model*, 1> models = {&LogNormalLine()};
    const ConditionComparison c = CompareConditions(groups, reference, models);
    ASSERT_EQ(c.models.size(), 1u);
    const LineComparison& m = c.models[0];
    const std::array<double, 4> expected = {separate, scatter, slope, pooled};
    const std::array<int, 4> parameters = {9, 7, 5, 3};
    for (std::size_t f = 0; f < 4; ++f) {
        EXPECT_TRUE(m.fits[f].converged) << f;
        EXPECT_NEAR(m.fits[f].logLikelihood, expected[f], 1e-9 * std::fabs(expected[f])) << f;
        EXPECT_EQ(m.fits[f].parameters, parameters[f]) << f;
    }
    EXPECT_NEAR(m.sameSlope.statistic, 2.0 * (scatter - slope), 1e-8);
    EXPECT_EQ(m.sameSlope.degreesOfFreedom, 2);
    EXPECT_EQ(m.allAtOnce.degreesOfFreedom, 6);
    EXPECT_NEAR(m.commonSlope, -shiftB[0], 1e-8);

    // The factors of A and C against B: 10 to the difference of intercepts, the Wald interval
    // from the least-squares covariance at the maximum-likelihood sigma.
    const double sigma2 = shiftRss / total;
    const Eigen::MatrixXd covariance = sigma2 * (shift.transpose() * shift).inverse();
    ASSERT_EQ(m.factors.size(), 2u);
    for (const GroupFactor& f : m.factors) {
        const int col = 1 + f.group;
        const double d = shiftB[col] - shiftB[1 + reference];
        const double se =
            std::sqrt(covariance(col, col) + covariance(1 + reference, 1 + reference) -
                      2.0 * covariance(col, 1 + reference));
        const double ln10 = std::numbers::ln10;
        EXPECT_NEAR(f.life, std::pow(10.0, d), 1e-8 * f.life) << f.group;
        EXPECT_NEAR(f.lifeWald.lower, std::exp(ln10 * (d - 1.959963984540054 * se)), 1e-7 * f.life);
        EXPECT_NEAR(f.lifeWald.upper, std::exp(ln10 * (d + 1.959963984540054 * se)), 1e-7 * f.life);
        EXPECT_NEAR(f.strength, std::pow(f.life, 1.0 / m.commonSlope), 1e-12 * f.strength);
        // The profile interval of a normal mean with unknown sigma is a little wider than Wald's.
        EXPECT_LT(f.lifeProfile.lower, f.lifeWald.lower);
        EXPECT_GT(f.lifeProfile.upper, f.lifeWald.upper);
        EXPECT_GT(f.lifeProfile.lower, 0.8 * f.lifeWald.lower);

        // The strength factor 10^t: with t held, log10 N = c_ref - k (x - t [group f]) is linear
        // in the intercepts and k, so its profile log-likelihood is -n/2 ln RSS(t), and the
        // interval's ends are where n ln(RSS(t) / RSS at the fit) reaches z^2.
        const auto rss = [&](double t) {
            Eigen::MatrixXd x = Eigen::MatrixXd::Zero(3 * n, 4);
            for (int row = 0; row < 3 * n; ++row) {
                const int g = row / n;
                const int place = g == f.group ? reference : g;
                x(row, place) = 1.0;
                x(row, 3) = shift(row, 0) - (g == f.group ? t : 0.0);
            }
            return LeastSquares(x, y).second;
        };
        const double tHat = std::log10(f.strength);
        const double fitRss = shiftRss;  // clang 14 captures no structured binding
        const double z2 = 1.959963984540054 * 1.959963984540054;
        const auto end = [&](double direction) {
            double inside = tHat;
            double outside = tHat + direction * 0.05;
            while (total * std::log(rss(outside) / fitRss) < z2) outside += direction * 0.05;
            for (int i = 0; i < 200; ++i) {
                const double middle = 0.5 * (inside + outside);
                const bool beyond = total * std::log(rss(middle) / fitRss) >= z2;
                (beyond ? outside : inside) = middle;
            }
            return std::pow(10.0, 0.5 * (inside + outside));
        };
        EXPECT_NEAR(rss(tHat), shiftRss, 1e-9 * shiftRss) << f.group;
        EXPECT_NEAR(f.strengthProfile.lower, end(-1.0), 1e-6 * f.strength) << f.group;
        EXPECT_NEAR(f.strengthProfile.upper, end(1.0), 1e-6 * f.strength) << f.group;
    }
}

TEST(CompareConditions, WeibullGroupsWithRunOutsFindTheKnownLifeFactor) {
    const std::vector<TestGroup> groups = WeibullPair(2.0, 11);
    const std::array<const Model*, 1> models = {&WeibullLine()};
    const ConditionComparison c = CompareConditions(groups, 0, models);
    const LineComparison& m = c.models.at(0);
    for (const GroupedFit& fit : m.fits) EXPECT_TRUE(fit.converged);

    // The separate fit is each group refined alone, the one curve the pooled sample refined.
    double alone = 0.0;
    CensoredSample pooled;
    for (const TestGroup& g : groups) {
        alone -=
            RefineEstimate(WeibullLine(), g.sample, WeibullLine().Start(g.sample)).atEstimate.value;
        pooled.insert(pooled.end(), g.sample.begin(), g.sample.end());
    }
    const double one =
        -RefineEstimate(WeibullLine(), pooled, WeibullLine().Start(pooled)).atEstimate.value;
    EXPECT_NEAR(m.fits[0].logLikelihood, alone, 1e-9 * std::fabs(alone));
    EXPECT_NEAR(m.fits[3].logLikelihood, one, 1e-9 * std::fabs(one));
    for (std::size_t f = 1; f < 4; ++f)
        EXPECT_LE(m.fits[f].logLikelihood, m.fits[f - 1].logLikelihood);

    const GroupFactor& f = m.factors.at(0);
    EXPECT_EQ(f.group, 1);
    EXPECT_LT(f.lifeWald.lower, 2.0);
    EXPECT_GT(f.lifeWald.upper, 2.0);
    EXPECT_LT(f.lifeProfile.lower, f.life);
    EXPECT_GT(f.lifeProfile.upper, f.life);
    EXPECT_NEAR(std::log(f.lifeProfile.lower / f.lifeWald.lower), 0.0, 0.1);
    EXPECT_LT(f.strengthWald.lower, f.strength);
    EXPECT_GT(f.strengthWald.upper, f.strength);
    EXPECT_NEAR(std::log(f.strengthProfile.lower / f.strengthWald.lower), 0.0, 0.01);
    EXPECT_NEAR(std::log(f.strengthProfile.upper / f.strengthWald.upper), 0.0, 0.01);
    EXPECT_LT(m.samePosition.pValue, 0.05);
    EXPECT_EQ(m.choice, CurveChoice::kShiftedCurves);
    EXPECT_EQ(m.sameScatter.degreesOfFreedom, 1);
    EXPECT_EQ(m.allAtOnce.degreesOfFreedom, 3);
}

TEST(CompareConditions, EachGroupAndThePoolAreAnalysedAsDataSetsOfTheirOwn) {
    // A third group of two failures at one level: too small for a slope of its own.
    std::vector<TestGroup> groups = WeibullPair(2.0, 11);
    const double low = std::log10(300.0);
    groups.push_back(
        {"C", {{low, 12.0, true}, {low, 12.4, true}, {std::log10(250.0), 16.0, false}}});
    DesignOptions design;
    design.referenceLives = {1e6, 1e12};
    const std::array<const Model*, 2> models = {&WeibullLine(), &LogNormalLine()};
    const ConditionComparison c = CompareConditions(groups, 0, models, &design);
    for (const LineComparison& m : c.models) {
        ASSERT_EQ(m.designs.size(), 4u);
        // The groups' fits are those of the separate fit, the pool's that of the one curve.
        for (std::size_t g : {0u, 1u, 3u}) {
            const Eigen::VectorXd& nested =
                g < 3 ? m.fits[0].groupEstimates[g] : m.fits[3].groupEstimates[0];
            EXPECT_LT((m.designs[g].fit.estimate - nested).norm(), 1e-6 * nested.norm()) << g;
        }
        for (std::size_t g : {0u, 1u, 3u}) {
            const GroupDesign& d = m.designs[g];
            EXPECT_TRUE(d.cautions.empty()) << g;
            EXPECT_EQ(d.basis, DesignBasis::kProfile) << g;
            ASSERT_TRUE(d.terms.has_value()) << g;
            // The design line lies below the estimate of N_10 and touches a bound at a level.
            EXPECT_LT(d.terms->log10DesignC, d.terms->log10QuantileC) << g;
            double lowest = INFINITY;
            for (const QuantileBounds& b : d.designPoints) {
                EXPECT_LT(b.profile.oneSidedLower, b.life) << g;
                lowest = std::min(lowest, std::log10(b.profile.oneSidedLower) +
                                              d.terms->slope * std::log10(b.Sa));
            }
            EXPECT_NEAR(d.terms->log10DesignC, lowest, 1e-12 * std::fabs(lowest)) << g;
            ASSERT_EQ(d.strengths.size(), 2u) << g;
            for (const LifeStrength& s : d.strengths) {
                EXPECT_GT(s.median.Sa, s.design.Sa) << g;
                EXPECT_GT(s.design.Sa, s.design.profileLower) << g;
            }
            EXPECT_FALSE(d.strengths[0].design.extrapolation) << g;
            EXPECT_TRUE(d.strengths[1].median.extrapolation) << g;
        }
        // The small group carries the single data set's cautions, and no bound.
        const GroupDesign& small = m.designs[2];
        std::vector<std::string> codes;
        for (const Caution& caution : small.cautions) codes.emplace_back(caution.code);
        EXPECT_NE(std::find(codes.begin(), codes.end(), "few_failures"), codes.end());
        EXPECT_NE(std::find(codes.begin(), codes.end(), "one_failure_level"), codes.end());
        EXPECT_EQ(small.basis, DesignBasis::kNone);
        EXPECT_TRUE(small.designPoints.empty());
    }
    // Without design options the checks still run, and nothing is bounded.
    const ConditionComparison plain = CompareConditions(groups, 0, models);
    EXPECT_FALSE(plain.models[0].designs[2].cautions.empty());
    EXPECT_FALSE(plain.models[0].designs[0].designed);
    EXPECT_FALSE(plain.models[0].designs[0].terms.has_value());
}

TEST(CompareConditions, TheOtherReferenceInvertsEveryFactorAndItsIntervals) {
    const std::vector<TestGroup> groups = WeibullPair(3.0, 5);
    const std::array<const Model*, 2> models = {&WeibullLine(), &LogNormalLine()};
    const ConditionComparison first = CompareConditions(groups, 0, models);
    const ConditionComparison second = CompareConditions(groups, 1, models);
    ASSERT_EQ(first.models.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const GroupFactor& a = first.models[k].factors.at(0);
        const GroupFactor& b = second.models[k].factors.at(0);
        EXPECT_EQ(b.group, 0);
        EXPECT_NEAR(a.life * b.life, 1.0, 1e-7);
        EXPECT_NEAR(a.lifeWald.lower * b.lifeWald.upper, 1.0, 1e-6);
        EXPECT_NEAR(a.lifeProfile.lower * b.lifeProfile.upper, 1.0, 1e-6);
        EXPECT_NEAR(a.lifeProfile.upper * b.lifeProfile.lower, 1.0, 1e-6);
        EXPECT_NEAR(a.strengthProfile.lower * b.strengthProfile.upper, 1.0, 1e-6);
        EXPECT_NEAR(a.strengthProfile.upper * b.strengthProfile.lower, 1.0, 1e-6);
        EXPECT_NEAR(first.models[k].sameSlope.statistic, second.models[k].sameSlope.statistic,
                    1e-6);
    }
}

TEST(CompareConditions, OnlyLinesAreCompared) {
    const std::vector<TestGroup> groups = WeibullPair(1.0, 3);
    const ConditionComparison c = CompareConditions(groups, 0, Models());
    ASSERT_EQ(c.models.size(), 2u);
    EXPECT_EQ(c.models[0].model, &WeibullLine());
    EXPECT_EQ(c.models[1].model, &LogNormalLine());
}

TEST(CheckGroup, CallsAGroupTooSmallBelowThreeFailuresOrAtOneLevel) {
    const double a = std::log10(300.0);
    const double b = std::log10(250.0);
    struct Case {
        const char* name;
        CensoredSample sample;
        int failures;
        int levels;
        bool tooSmall;
    };
    const Case cases[] = {
        {"two failures", {{a, 12.0, true}, {b, 13.0, true}, {b, 15.0, false}}, 2, 2, true},
        {"one level",
         {{a, 12.0, true}, {a, 12.5, true}, {a, 13.0, true}, {b, 15.0, false}},
         3,
         1,
         true},
        {"enough", {{a, 12.0, true}, {a, 12.5, true}, {b, 13.0, true}}, 3, 2, false},
    };
    for (const Case& c : cases) {
        const GroupCheck check = CheckGroup(c.sample);
        EXPECT_EQ(check.tests, static_cast<int>(c.sample.size())) << c.name;
        EXPECT_EQ(check.failures, c.failures) << c.name;
        EXPECT_EQ(check.failureLevels, c.levels) << c.name;
        EXPECT_EQ(check.tooSmall, c.tooSmall) << c.name;
    }
}

}  // namespace
}  // namespace sncurve
