/*
 * Checks life quantile bounds at a given stress against outside figures and against each other. A
 * sample is fitted from one fixed start, the fit's Hessian gives its uncertainty, and a bounder
 * built from all three returns Wald and profile bounds at a base-10 log stress. The bounders here
 * get a null pointer as fourth argument, and the reference check expects no bootstrap bounds from
 * them. The last test needs no fit and checks interpolation between order statistics.
 */
#include "inference/quantile_bounds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "model/quantile.hpp"
#include "model/model.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

// The tolerance scales with the expected value, so an expected 0 would demand exact equality.
void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << actual << " vs " << expected;
}

// The maximum-likelihood fit of a sample with its uncertainty.
struct Fitted {
    explicit Fitted(CensoredSample s)
        : sample(std::move(s)),
          fit(RefineEstimate(WeibullLine(), sample, Parameters(-1.0, 3.0, 1.0))),
          uncertainty(EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound)) {}
    // Members initialise in declaration order, so this order must stay: the fit reads the stored
    // sample, since the argument has been moved from, and the uncertainty reads the fit.
    CensoredSample sample;
    Refinement fit;
    Uncertainty uncertainty;
};

// Figures of an independent statistics package at 95 %: N_p, the Wald and the
// profile interval, and N_p and the one-sided lower bounds where given (0: not given).
struct Reference {
    double Sa, prob, life;
    double waldLower, waldUpper, waldOneSided;
    double profileLower, profileUpper, profileOneSided;
};

// A failed ASSERT leaves only this helper, so a caller goes on to its next reference.
void ExpectReference(const Fitted& f, const Reference& r) {
    SCOPED_TRACE(::testing::Message() << "Sa " << r.Sa << ", p " << r.prob);
    ASSERT_TRUE(f.fit.converged);
    ASSERT_TRUE(f.uncertainty.invertible);
    const QuantileBounder bounder(f.sample, f.fit, f.uncertainty, nullptr, 0.95);
    const QuantileBounds b = bounder.Bounds(std::log10(r.Sa), r.prob);
    ExpectRelative(b.Sa, r.Sa, 1e-14, "Sa");
    if (r.life > 0) ExpectRelative(b.life, r.life, 1e-6, "N_p");
    ASSERT_TRUE(b.wald.available);
    ExpectRelative(b.wald.lower, r.waldLower, 1e-6, "Wald lower");
    ExpectRelative(b.wald.upper, r.waldUpper, 1e-6, "Wald upper");
    if (r.waldOneSided > 0)
        ExpectRelative(b.wald.oneSidedLower, r.waldOneSided, 1e-6, "Wald one-sided");
    ASSERT_TRUE(b.profile.available);
    // Profile ends are held to 1e-5, ten times looser than the Wald ends.
    ExpectRelative(b.profile.lower, r.profileLower, 1e-5, "profile lower");
    ExpectRelative(b.profile.upper, r.profileUpper, 1e-5, "profile upper");
    if (r.profileOneSided > 0) {
        ExpectRelative(b.profile.oneSidedLower, r.profileOneSided, 1e-5, "profile one-sided");
    }
    EXPECT_FALSE(b.bootstrap.available);
}

TEST(QuantileBounder, GivesTheReferenceBoundsOfTheExample) {
    ExpectReference(Fitted(testing::ExampleSample()),
                    {100, 0.1, 0, 3299138.7, 6138316.2, 0, 3115588.7, 5948120.4, 0});
}

TEST(QuantileBounder, GivesTheReferenceBoundsOfSharedData) {
    const std::optional<CensoredSample> nelson = testing::SharedSample("nelson_superalloy.txt");
    const std::optional<CensoredSample> wafo = testing::SharedSample("wafo_sn.txt");
    // One missing file skips both data sets.
    if (!nelson || !wafo) GTEST_SKIP() << testing::kNoSharedData;
    const Fitted n(*nelson);
    ExpectReference(
        n, {80.3, 0.1, 71859.23, 45980.55, 112302.9, 49402.57, 41011.38, 105009.96, 45736.21});
    ExpectReference(n, {145.9, 0.5, 4796.596, 3309.931, 6950.999, 0, 3187.096, 7049.882, 0});
    const Fitted w(*wafo);
    ExpectReference(
        w, {10, 0.1, 701215.28, 583194.55, 843119.79, 600732.92, 568862.61, 830782.95, 590693.26});
}

// The one-sided bound of each method equals the lower end of its two-sided
// interval of confidence 2 C - 1.
TEST(QuantileBounder, OneSidedBoundIsTheLowerEndAtTwiceTheTail) {
    // With C = 0.95 the two-sided confidence is 2 * 0.95 - 1 = 0.90, which leaves 5 % in each
    // tail.
    const Fitted f(testing::ExampleSample());
    const QuantileBounder at95(f.sample, f.fit, f.uncertainty, nullptr, 0.95);
    const QuantileBounder at90(f.sample, f.fit, f.uncertainty, nullptr, 0.90);
    for (double x : {2.0, 2.3}) {
        const QuantileBounds one = at95.Bounds(x, 0.1);
        const QuantileBounds two = at90.Bounds(x, 0.1);
        ExpectRelative(one.wald.oneSidedLower, two.wald.lower, 1e-12, "Wald");
        ExpectRelative(one.profile.oneSidedLower, two.profile.lower, 1e-9, "profile");
        // The single-bound call returns a natural logarithm although x is a base-10 one, hence exp
        // here.
        ExpectRelative(std::exp(at95.LogOneSidedLower(BoundMethod::kProfile, x, 0.1)),
                       one.profile.oneSidedLower, 1e-12, "profile alone");
    }
}

// With four values the position is 5q: q = 0.7 gives 3.5, halfway between 4 and 8, while 0.1 gives
// 0.5 and 0.95 gives 4.75, both outside 1 to 4.
TEST(OrderQuantile, InterpolatesAtPositionNPlusOneTimesQ) {
    const std::vector<double> sorted = {1.0, 2.0, 4.0, 8.0};
    EXPECT_DOUBLE_EQ(OrderQuantile(sorted, 0.5), 3.0);   // position 2.5
    EXPECT_DOUBLE_EQ(OrderQuantile(sorted, 0.7), 6.0);   // position 3.5
    EXPECT_DOUBLE_EQ(OrderQuantile(sorted, 0.1), 1.0);   // clamped to the first
    EXPECT_DOUBLE_EQ(OrderQuantile(sorted, 0.95), 8.0);  // clamped to the last
    // An empty sample has no order statistic to clamp to, so the result is NaN.
    EXPECT_TRUE(std::isnan(OrderQuantile({}, 0.5)));
}

}  // namespace
}  // namespace sncurve
