#include "inference/pass_fail_likelihood.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "inference/student_t.hpp"
#include "model/normal_distribution.hpp"

namespace sncurve {
namespace {

// The log-likelihood written out apart from the code under test: each survival has probability
// Q((x - mu) / sigma), each failure Phi((x - mu) / sigma), by erfc.
double LogLikelihood(const std::vector<PassFailOutcome>& outcomes, double mu, double sigma,
                     bool logScale) {
    double sum = 0.0;
    for (const PassFailOutcome& o : outcomes) {
        const double x = logScale ? std::log10(o.level) : o.level;
        const double u = (x - mu) / (sigma * std::sqrt(2.0));
        sum += std::log(0.5 * std::erfc(o.survived ? u : -u));
    }
    return sum;
}

// The largest value of a unimodal f on [a, b], by golden sections.
template <typename F>
double Largest(F f, double a, double b) {
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 200; ++i) {
        const double c = b - g * (b - a);
        const double d = a + g * (b - a);
        (f(c) > f(d) ? b : a) = (f(c) > f(d) ? d : c);
    }
    return f(0.5 * (a + b));
}

// The largest log-likelihood over sigma with S_P = mu + z sigma held at q.
double ProfileAt(const std::vector<PassFailOutcome>& outcomes, double q, double z, double lo,
                 double hi) {
    return Largest(
        [&](double t) {
            const double sigma = std::exp(t);
            return LogLikelihood(outcomes, q - z * sigma, sigma, false);
        },
        lo, hi);
}

// A staircase of 20 tests on a 10 MPa grid with mixed levels.
std::vector<PassFailOutcome> Mixed() {
    const double levels[] = {300, 310, 300, 310, 320, 310, 300, 290, 300, 310,
                             300, 290, 300, 310, 320, 310, 300, 310, 300, 290};
    const bool survived[] = {true,  true, false, true, false, false, false, true,  true,  false,
                             false, true, true,  true, false, false, true,  false, false, true};
    std::vector<PassFailOutcome> outcomes;
    for (int i = 0; i < 20; ++i) outcomes.push_back({levels[i], survived[i]});
    return outcomes;
}

TEST(FitPassFail, MaximisesTheLikelihoodAndItsProfileBoundsLieWhereTheRatioSaysSo) {
    const std::vector<PassFailOutcome> outcomes = Mixed();
    PassFailOptions options;
    options.confidence = 0.9;
    const PassFailFit fit = FitPassFail(outcomes, options);
    ASSERT_TRUE(fit.estimated);
    EXPECT_TRUE(fit.cautions.empty());
    const double best = LogLikelihood(outcomes, fit.mean, fit.sd, false);
    EXPECT_NEAR(fit.logLikelihood, best, 1e-10);
    // The score vanishes: central differences in the mean and the standard deviation.
    const double h = 1e-5;
    EXPECT_NEAR((LogLikelihood(outcomes, fit.mean + h, fit.sd, false) -
                 LogLikelihood(outcomes, fit.mean - h, fit.sd, false)) /
                    (2 * h),
                0.0, 1e-5);
    EXPECT_NEAR((LogLikelihood(outcomes, fit.mean, fit.sd + h, false) -
                 LogLikelihood(outcomes, fit.mean, fit.sd - h, false)) /
                    (2 * h),
                0.0, 1e-5);

    // At every end the profile lies z^2 / 2 below the maximum: z of 95 % for the two-sided
    // ends of 90 %, z of 90 % for the one-sided lower bound.
    const double z2 = NormalQuantile(0.95);
    const double z1 = NormalQuantile(0.9);
    const double lo = std::log(0.01);
    const double hi = std::log(1000.0);
    ASSERT_TRUE(fit.meanBounds.available);
    EXPECT_NEAR(ProfileAt(outcomes, fit.meanBounds.lower, 0.0, lo, hi), best - z2 * z2 / 2, 1e-6);
    EXPECT_NEAR(ProfileAt(outcomes, fit.meanBounds.upper, 0.0, lo, hi), best - z2 * z2 / 2, 1e-6);
    EXPECT_NEAR(ProfileAt(outcomes, fit.meanBounds.oneSidedLower, 0.0, lo, hi), best - z1 * z1 / 2,
                1e-6);
    EXPECT_LT(fit.meanBounds.lower, fit.meanBounds.oneSidedLower);
    EXPECT_LT(fit.meanBounds.oneSidedLower, fit.mean);
    EXPECT_LT(fit.mean, fit.meanBounds.upper);

    ASSERT_EQ(fit.strengths.size(), 3u);
    for (const PassFailStrength& s : fit.strengths) {
        const double z = NormalQuantile(s.failureProbability);
        EXPECT_NEAR(s.estimate, fit.mean + z * fit.sd, 1e-9);
        ASSERT_TRUE(s.bounds.available) << s.failureProbability;
        EXPECT_NEAR(ProfileAt(outcomes, s.bounds.oneSidedLower, z, lo, hi), best - z1 * z1 / 2,
                    1e-6)
            << s.failureProbability;
        EXPECT_NEAR(ProfileAt(outcomes, s.bounds.upper, z, lo, hi), best - z2 * z2 / 2, 1e-6)
            << s.failureProbability;
    }
    EXPECT_NEAR(fit.strengths[0].bounds.lower, fit.meanBounds.lower, 1e-6);

    // The standard deviation's ends: the profile over the mean, by golden sections too.
    ASSERT_TRUE(fit.sdBounds.available);
    for (const double sd : {fit.sdBounds.lower, fit.sdBounds.upper}) {
        const auto f = [&](double mu) { return LogLikelihood(outcomes, mu, sd, false); };
        EXPECT_NEAR(Largest(f, 250.0, 350.0), best - z2 * z2 / 2, 1e-6);
    }
    EXPECT_NEAR(fit.scatterRatio, (fit.mean + z1 * fit.sd) / (fit.mean - z1 * fit.sd), 1e-12);
}

TEST(FitPassFail, ALogNormalStrengthIsTheNormalFitOfTheLogarithms) {
    std::vector<PassFailOutcome> outcomes = Mixed();
    PassFailOptions logOptions;
    logOptions.scale = StrengthScale::kLogNormal;
    const PassFailFit logFit = FitPassFail(outcomes, logOptions);
    for (PassFailOutcome& o : outcomes) o.level = 1000.0 * std::log10(o.level);
    const PassFailFit plain = FitPassFail(outcomes, PassFailOptions{});
    ASSERT_TRUE(logFit.estimated && plain.estimated);
    EXPECT_NEAR(1000.0 * logFit.mean, plain.mean, 1e-6);
    EXPECT_NEAR(1000.0 * logFit.sd, plain.sd, 1e-6);
    EXPECT_NEAR(1000.0 * std::log10(logFit.strengths[1].bounds.oneSidedLower),
                plain.strengths[1].bounds.oneSidedLower, 1e-5);
    EXPECT_NEAR(logFit.scatterRatio, std::pow(10.0, 2 * NormalQuantile(0.9) * logFit.sd), 1e-12);
}

TEST(FitPassFail, NamesWhatKeepsItFromAnEstimate) {
    struct Case {
        const char* name;
        std::vector<PassFailOutcome> outcomes;
        PassFailCaution caution;
        bool estimated;
    };
    const std::vector<Case> cases = {
        {"all survived",
         {{200, true}, {210, true}, {220, true}},
         PassFailCaution::kOneOutcome,
         false},
        {"all failed", {{200, false}, {210, false}}, PassFailCaution::kOneOutcome, false},
        {"one level", {{200, true}, {200, false}, {200, true}}, PassFailCaution::kOneLevel, false},
        {"failures above survivals",
         {{200, true}, {210, true}, {220, false}, {230, false}},
         PassFailCaution::kNoOverlap,
         false},
        // A survival above a failure, at distinct levels: the scatter is set by the gap alone.
        {"no mixed level",
         {{200, true}, {220, false}, {230, true}, {240, false}, {210, true}},
         PassFailCaution::kNoMixedLevel,
         true},
    };
    for (const Case& c : cases) {
        const PassFailFit fit = FitPassFail(c.outcomes, PassFailOptions{});
        ASSERT_FALSE(fit.cautions.empty()) << c.name;
        EXPECT_EQ(fit.cautions.front(), c.caution) << c.name;
        EXPECT_EQ(fit.estimated, c.estimated) << c.name;
        EXPECT_EQ(std::isnan(fit.mean), !c.estimated) << c.name;
    }
}

TEST(FitPassFail, SaysWhenTheScatterRunsToTheSmallestValueSearched) {
    // Equal counts on the one mixed level, every other test on its side: the likelihood grows
    // as the scatter shrinks to nothing around that level.
    const std::vector<PassFailOutcome> outcomes = {{200, true},  {210, true}, {210, false},
                                                   {220, false}, {210, true}, {210, false}};
    const PassFailFit fit = FitPassFail(outcomes, PassFailOptions{});
    ASSERT_TRUE(fit.estimated);
    EXPECT_EQ(fit.cautions, std::vector<PassFailCaution>{PassFailCaution::kScatterAtLowerBound});
    EXPECT_NEAR(fit.mean, 210.0, 1e-3);
}

TEST(StudentTQuantile, MatchesClosedFormsAndTheNormalLimit) {
    for (const double p : {0.6, 0.9, 0.975, 0.995, 0.025}) {
        EXPECT_NEAR(StudentTQuantile(p, 1.0), std::tan(M_PI * (p - 0.5)),
                    1e-10 * std::abs(std::tan(M_PI * (p - 0.5))));
        EXPECT_NEAR(StudentTQuantile(p, 2.0), (2 * p - 1) / std::sqrt(2 * p * (1 - p)), 1e-10);
        EXPECT_NEAR(StudentTQuantile(p, 1e7), NormalQuantile(p), 1e-6);
    }
    EXPECT_NEAR(StudentTQuantile(0.975, 10.0), 2.228138851986, 1e-9);
}

}  // namespace
}  // namespace sncurve
