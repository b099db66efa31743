#include "model/random_fatigue_limit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "inference/best_fit.hpp"
#include "inference/identification.hpp"
#include "inference/limit_quantiles.hpp"
#include "inference/parameter_intervals.hpp"
#include "inference/quantile_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

// The laminate panels of Pascual and Meeker (1999), N in cycles.
CensoredSample Laminate() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    return testing::LoadSample(std::string(root ? root : ".") + "/examples/laminate_panel.txt");
}

// The paper's Tables 1 and 2: the log-likelihood of W = ln N, the parameters with b0 for N in
// thousands of cycles, and the 0.05 quantiles in thousands of cycles at 270 to 380 MPa.
struct Reference {
    Family limit, life;
    double logLikelihoodW;
    double b0Thousands, b1, sigma, muG, sigmaG;
    std::array<double, 5> quantiles;
};

TEST(RandomFatigueLimit, ReachesThePublishedFitsOfTheLaminateData) {
    const CensoredSample sample = Laminate();
    ASSERT_EQ(sample.size(), 125u);
    double sumLnN = 0.0;
    for (const CensoredLife& r : sample) sumLnN += r.failure ? r.lnN : 0.0;
    const double lnThousand = std::log(1000.0);
    const Reference references[] = {
        {Family::kSev,
         Family::kSev,
         -92.706,
         35.575,
         -5.993,
         0.239,
         5.295,
         0.033,
         {4443, 2319, 751, 126, 32}},
        {Family::kNormal,
         Family::kNormal,
         -86.221,
         30.272,
         -5.100,
         0.289,
         5.366,
         0.031,
         {6136, 2963, 884, 144, 38}},
        {Family::kNormal,
         Family::kSev,
         -87.292,
         33.025,
         -5.570,
         0.141,
         5.323,
         0.041,
         {5530, 2810, 888, 150, 39}},
        {Family::kSev,
         Family::kNormal,
         -87.603,
         29.435,
         -4.950,
         0.367,
         5.390,
         0.020,
         {6139, 2899, 840, 134, 35}},
    };
    for (const Reference& c : references) {
        const Model& model = RandomFatigueLimit(c.limit, c.life);
        SCOPED_TRACE(std::string(model.Name()));
        // From every start the fit keeps the published maximum.
        const Refinement fit = FitFromStarts(model, sample);
        ASSERT_TRUE(fit.converged) << DescribeNewtonStop(fit.stop);
        // On the density of N the log-likelihood is lower by the sum of ln N of the failures.
        EXPECT_NEAR(-fit.atEstimate.value, c.logLikelihoodW - sumLnN, 1e-3);
        const Eigen::VectorXd& p = fit.estimate;
        EXPECT_NEAR(p[kRflB0] - lnThousand, c.b0Thousands, 5e-4);
        EXPECT_NEAR(p[kRflB1], c.b1, 5e-4);
        EXPECT_NEAR(p[kRflSigma], c.sigma, 5e-4);
        EXPECT_NEAR(p[kRflMuG], c.muG, 5e-4);
        EXPECT_NEAR(p[kRflSigmaG], c.sigmaG, 5e-4);
        const double stresses[] = {270.0, 280.0, 300.0, 340.0, 380.0};
        for (std::size_t i = 0; i < 5; ++i) {
            const double life =
                std::exp(model.LogQuantileLife(p, std::log10(stresses[i]), 0.05).value) / 1000.0;
            // 0.5 %, or half a unit of the printed integer where that is more.
            EXPECT_NEAR(life, c.quantiles[i], std::max(0.005 * c.quantiles[i], 0.5)) << stresses[i];
        }
    }
}

// The normal/normal fit's standard errors of (b0, b1, sigma, mu_g, sigma_g) and Wald intervals:
// to the printed digits, or to 0.1 % where that is more (the published information matrix was
// not exact: its b0 standard error, 4.316, lies 0.08 % above the exact one).
TEST(RandomFatigueLimit, GivesThePublishedStandardErrors) {
    const CensoredSample sample = Laminate();
    const Model& model = RandomFatigueLimit(Family::kNormal, Family::kNormal);
    const Refinement fit = RefineEstimate(model, sample, model.Start(sample));
    ASSERT_TRUE(fit.converged);
    const Uncertainty u = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    ASSERT_TRUE(u.invertible);
    const struct {
        Eigen::Index k;
        double se, lower, upper, shift;
    } cases[] = {
        {kRflB0, 4.316, 21.814, 38.731, std::log(1000.0)},
        {kRflB1, 0.765, -6.600, -3.600, 0.0},
        {kRflSigma, 0.084, 0.125, 0.454, 0.0},
        {kRflMuG, 0.068, 5.233, 5.499, 0.0},
        {kRflSigmaG, 0.008, 0.016, 0.047, 0.0},
    };
    const auto tolerance = [](double printed) { return std::max(5e-4, 1e-3 * std::abs(printed)); };
    for (const auto& c : cases) {
        const ParameterUncertainty& pu = u.parameter[static_cast<std::size_t>(c.k)];
        EXPECT_NEAR(pu.standardError, c.se, tolerance(c.se)) << c.k;
        EXPECT_NEAR(pu.waldLower - c.shift, c.lower, tolerance(c.lower)) << c.k;
        EXPECT_NEAR(pu.waldUpper - c.shift, c.upper, tolerance(c.upper)) << c.k;
    }
}

// The normal/normal fit's likelihood-ratio intervals at 95 %: each end to 0.5 %, or to half a
// unit of the last printed digit where that is more. sigma's lower end, printed 0.000: the
// profile stays within reach down to the smallest sigma the model allows.
TEST(RandomFatigueLimit, GivesThePublishedLikelihoodRatioIntervals) {
    const CensoredSample sample = Laminate();
    const Model& model = RandomFatigueLimit(Family::kNormal, Family::kNormal);
    const Refinement fit = RefineEstimate(model, sample, model.Start(sample));
    ASSERT_TRUE(fit.converged);
    const Uncertainty u = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    const std::vector<ParameterInterval> intervals = BoundParameters(sample, fit, u, 0.95);
    const struct {
        Eigen::Index k;
        double lower, upper, shift;
    } cases[] = {
        {kRflB0, 23.809, 42.691, std::log(1000.0)},
        {kRflB1, -7.230, -3.927, 0.0},
        {kRflSigma, 0.000, 0.435, 0.0},
        {kRflMuG, 5.151, 5.462, 0.0},
        {kRflSigmaG, 0.017, 0.053, 0.0},
    };
    const auto tolerance = [](double printed) { return std::max(5e-4, 5e-3 * std::abs(printed)); };
    for (const auto& c : cases) {
        const MethodBounds& b = intervals[static_cast<std::size_t>(c.k)].profile;
        ASSERT_TRUE(b.available) << c.k;
        if (c.lower == 0.0) {
            EXPECT_TRUE(std::isinf(b.lower) && b.lower < 0.0) << b.lower;
        } else {
            EXPECT_NEAR(b.lower - c.shift, c.lower, tolerance(c.lower)) << c.k;
        }
        EXPECT_NEAR(b.upper - c.shift, c.upper, tolerance(c.upper)) << c.k;
    }
}

// The median of a normal limit is exp(mu_g): its bounds are those of mu_g, the published
// likelihood-ratio interval (5.151, 5.462) among them. The 10 % quantile lies below the median
// with every bound. Below the 10 % quantile fewer than a tenth of the specimens ever fail: N_10
// is infinite there and no method bounds it, while N_50 just above the median is finite.
TEST(RandomFatigueLimit, BoundsTheFatigueLimitsQuantilesAndNoInfiniteLife) {
    const CensoredSample sample = Laminate();
    const Model& model = RandomFatigueLimit(Family::kNormal, Family::kNormal);
    const Refinement fit = RefineEstimate(model, sample, model.Start(sample));
    ASSERT_TRUE(fit.converged);
    const Uncertainty u = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    const std::vector<LimitQuantileBounds> q =
        BoundLimitQuantiles(sample, fit, u, nullptr, 0.95, {0.5, 0.1});
    ASSERT_EQ(q.size(), 2u);
    const LimitQuantileBounds& median = q[0];
    EXPECT_NEAR(median.Sa, std::exp(fit.estimate[kRflMuG]), 1e-9 * median.Sa);
    const ParameterUncertainty& muG = u.parameter[static_cast<std::size_t>(kRflMuG)];
    EXPECT_NEAR(std::log(median.wald.lower), muG.waldLower, 1e-9);
    EXPECT_NEAR(std::log(median.wald.upper), muG.waldUpper, 1e-9);
    ASSERT_TRUE(median.profile.available);
    EXPECT_NEAR(std::log(median.profile.lower), 5.151, 5e-3 * 5.151);
    EXPECT_NEAR(std::log(median.profile.upper), 5.462, 5e-3 * 5.462);
    EXPECT_FALSE(median.bootstrap.available);
    const LimitQuantileBounds& tenth = q[1];
    EXPECT_LT(tenth.Sa, median.Sa);
    EXPECT_LT(tenth.profile.lower, median.profile.lower);
    EXPECT_LT(tenth.profile.upper, median.profile.upper);
    EXPECT_LT(tenth.profile.oneSidedLower, tenth.Sa);

    const QuantileBounder bounder(sample, fit, u, nullptr, 0.95);
    const double below = std::log10(0.98 * tenth.Sa);
    ASSERT_LT(FailureProbability(fit.estimate, Family::kNormal, below), 0.1);
    const QuantileBounds never = bounder.Bounds(below, 0.1);
    EXPECT_TRUE(std::isinf(never.life));
    EXPECT_FALSE(never.wald.available || never.profile.available || never.bootstrap.available);
    const QuantileBounds finite = bounder.Bounds(std::log10(1.02 * median.Sa), 0.5);
    EXPECT_TRUE(std::isfinite(finite.life));
    EXPECT_TRUE(finite.wald.available);
    EXPECT_LT(finite.wald.oneSidedLower, finite.life);
}

// Where fewer than a share p of the specimens ever fail, N_p is infinite; above, the share
// failing before N_p is p.
TEST(RandomFatigueLimit, QuantileIsInfiniteBelowTheShareThatEverFails) {
    const Model& model = RandomFatigueLimit(Family::kNormal, Family::kNormal);
    Eigen::VectorXd p(5);
    p << -5.1, 37.18, 0.289, 5.366, 0.031;
    const double x = std::log10(std::exp(5.366) * 1.02);
    const double share = FailureProbability(p, Family::kNormal, x);
    ASSERT_GT(share, 0.6);
    ASSERT_LT(share, 0.9);
    EXPECT_TRUE(std::isinf(model.LogQuantileLife(p, x, 0.95).value));
    const double lnLife = model.LogQuantileLife(p, x, 0.5).value;
    ASSERT_TRUE(std::isfinite(lnLife));
    const TestDesign design(20000, DesignedTest{x, lnLife});
    std::mt19937_64 generator = ReplicateGenerator(3, 1);
    const CensoredSample drawn = model.Simulate(p, design, generator);
    double failed = 0.0;
    for (const CensoredLife& r : drawn) failed += r.failure ? 1.0 : 0.0;
    EXPECT_NEAR(failed / 20000.0, 0.5, 4.0 * std::sqrt(0.25 / 20000.0));
}

// The likelihood of rfl-normal-sev on the shared pylife data has two maxima: one at sigma near
// 0.57 (-335.9017), which the least-squares start reaches, and a higher one at sigma near 0.014.
// The fit starts across the scatter parameters as well and keeps the higher.
TEST(RandomFatigueLimit, StartsAcrossTheScatterAndKeepsTheHigherMaximum) {
    const std::optional<CensoredSample> sample = testing::SharedSample("pylife_woehler.txt");
    if (!sample) GTEST_SKIP() << testing::kNoSharedData;
    const Model& model = RandomFatigueLimit(Family::kNormal, Family::kSev);
    const Refinement fit = FitFromStarts(model, *sample);
    ASSERT_TRUE(fit.converged) << DescribeNewtonStop(fit.stop);
    // -335.8427 to its four printed decimals.
    EXPECT_GE(-fit.atEstimate.value, -335.84275);
    EXPECT_LT(fit.estimate[kRflSigma], 0.1);
}

// A fit whose scatter of the life or of the limit sits on a bound of the search is not
// identified by the data; the same with the scatter fixed by --fix is.
TEST(IdentificationFault, NamesAScatterOnABoundOfTheLifeOrOfTheLimit) {
    const Model& model = RandomFatigueLimit(Family::kNormal, Family::kNormal);
    const CensoredSample sample = testing::ExampleSample();
    const int free = FreeParameters(model);
    Refinement fit;
    fit.model = &model;
    fit.converged = true;
    fit.estimate = model.Start(sample);
    fit.onBound.assign(static_cast<std::size_t>(model.Size()), false);
    EXPECT_EQ(IdentificationFault(fit, free, sample), "");
    fit.onBound[static_cast<std::size_t>(kRflSigmaG)] = true;
    EXPECT_EQ(IdentificationFault(fit, free, sample),
              "its scatter sigma_g on a bound of the search");
    fit.onBound[static_cast<std::size_t>(kRflSigmaG)] = false;
    fit.onBound[static_cast<std::size_t>(kRflSigma)] = true;
    EXPECT_EQ(IdentificationFault(fit, free, sample), "its scatter sigma on a bound of the search");
}

// A limit whose bounds reach below a tenth of the lowest tested Sa may be near zero: the profile
// likelihood's lower end decides, Wald's where the profile gave none.
TEST(LimitNearZero, TakesTheProfileLowerEndAgainstATenthOfTheLowestLevel) {
    const auto bounds = [](double lower, double upper) {
        MethodBounds b;
        b.available = true;
        b.lower = lower;
        b.upper = upper;
        return b;
    };
    struct Case {
        const char* name;
        MethodBounds profile;
        MethodBounds wald;
        bool nearZero;
    };
    const std::vector<Case> cases = {
        {"profile down to 0.54", bounds(0.54, 75.0), bounds(60.0, 80.0), true},
        {"profile from 60", bounds(60.0, 75.0), bounds(1.0, 80.0), false},
        {"just above a tenth", bounds(8.04, 75.0), {}, false},
        {"Wald alone", {}, bounds(5.0, 80.0), true},
        {"no bounds", {}, {}, false},
    };
    for (const Case& c : cases) {
        LimitQuantileBounds median;
        median.prob = 0.5;
        median.Sa = 70.0;
        median.profile = c.profile;
        median.wald = c.wald;
        EXPECT_EQ(LimitNearZero(median, 80.3), c.nearZero) << c.name;
    }
}

}  // namespace
}  // namespace sncurve
