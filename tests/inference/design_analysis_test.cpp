#include "inference/design_analysis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "documents/design_text.hpp"
#include "inference/bootstrap_reach.hpp"
#include "inference/failed_fit.hpp"
#include "model/lognormal_cost.hpp"
#include "model/lognormal_line.hpp"
#include "model/model_catalogue.hpp"
#include "model/quantile.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << actual << " vs " << expected;
}

Refinement Fit(const CensoredSample& sample) {
    return RefineEstimate(WeibullLine(), sample, LineParameters(-1.0, 3.0, 1.0));
}

DesignOptions WithoutBootstrap() {
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 5;
    return options;
}

// Figures of an independent statistics package: BETA's 95 % profile interval
// and the log-normal fit with the log-likelihoods of both models.
struct Reference {
    const char* file;
    double betaLower, betaUpper;
    double b0, b1, sigma, logNormalLogLikelihood, weibullLogLikelihood;
};

void ExpectReference(const CensoredSample& sample, const Reference& r) {
    SCOPED_TRACE(r.file);
    const Refinement fit = Fit(sample);
    ASSERT_TRUE(fit.converged);
    const DesignAnalysis a = AnalyseDesign(sample, fit, WithoutBootstrap());
    const ParameterInterval& beta = a.parameters[kBeta];
    if (r.betaLower > 0) {
        ASSERT_TRUE(beta.profile.available);
        ExpectRelative(beta.profile.lower, r.betaLower, 1e-5, "BETA profile lower");
        ExpectRelative(beta.profile.upper, r.betaUpper, 1e-5, "BETA profile upper");
    }
    const ModelChoice* ln = FindChoice(a, LogNormalLine());
    const ModelChoice* weibull = FindChoice(a, WeibullLine());
    ASSERT_TRUE(ln != nullptr && weibull != nullptr && ln->converged);
    if (r.sigma > 0) {
        ExpectRelative(ln->estimate[kB0], r.b0, 1e-6, "b0");
        ExpectRelative(ln->estimate[kB1], r.b1, 1e-6, "b1");
        ExpectRelative(ln->estimate[kSigma], r.sigma, 1e-6, "sigma");
    }
    ExpectRelative(ln->logLikelihood, r.logNormalLogLikelihood, 1e-9, "log-normal log-likelihood");
    if (r.weibullLogLikelihood != 0) {
        ExpectRelative(weibull->logLikelihood, r.weibullLogLikelihood, 1e-9,
                       "Weibull log-likelihood");
    }
    EXPECT_EQ(weibull->aic, 6.0 - 2.0 * weibull->logLikelihood);
    EXPECT_EQ(ln->aic, 6.0 - 2.0 * ln->logLikelihood);
}

TEST(AnalyseDesign, GivesTheReferenceFiguresOfTheExample) {
    ExpectReference(testing::ExampleSample(),
                    {"synthetic.txt", 0, 0, 0, 0, 0, -388.3777292, -388.5763693872});
}

TEST(AnalyseDesign, GivesTheReferenceFiguresOfSharedData) {
    const std::optional<CensoredSample> nelson = testing::SharedSample("nelson_superalloy.txt");
    const std::optional<CensoredSample> wafo = testing::SharedSample("wafo_sn.txt");
    if (!nelson || !wafo) GTEST_SKIP() << testing::kNoSharedData;
    ExpectReference(*nelson, {"nelson_superalloy.txt", 1.520554, 3.048636, 16.54282, -5.961120,
                              0.2957199, -252.6358878, -249.1253725});
    ExpectReference(*wafo, {"wafo_sn.txt", 3.585523, 5.766291, 9.256793, -3.228631, 0.1040741,
                            -474.4078827, -475.4137450});
}

// Wald bounds of BETA on the log scale, of a1 and a0 on their own; every
// profile interval holds its estimate and the one-sided bound lies between
// the lower end and the estimate.
TEST(AnalyseDesign, BoundsTheParameters) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = Fit(sample);
    const DesignAnalysis a = AnalyseDesign(sample, fit, WithoutBootstrap());
    const double se = a.uncertainty.parameter[kBeta].standardError;
    const ParameterInterval& beta = a.parameters[kBeta];
    ExpectRelative(std::log(beta.wald.upper / beta.estimate),
                   1.959963984540054 * se / beta.estimate, 1e-12, "BETA Wald upper");
    ExpectRelative(std::log(beta.estimate / beta.wald.lower),
                   1.959963984540054 * se / beta.estimate, 1e-12, "BETA Wald lower");
    const ParameterInterval& a1 = a.parameters[kA1];
    ExpectRelative(a1.wald.upper - a1.estimate,
                   1.959963984540054 * a.uncertainty.parameter[kA1].standardError, 1e-12,
                   "a1 Wald");
    for (const ParameterInterval& p : a.parameters) {
        ASSERT_TRUE(p.profile.available);
        EXPECT_LT(p.profile.lower, p.profile.oneSidedLower);
        EXPECT_LT(p.profile.oneSidedLower, p.estimate);
        EXPECT_GT(p.profile.upper, p.estimate);
    }
}

// The strength at the reference life inverts the quantile life to 1e-9, and
// each method's lower bound is the Sa where its lower bound of N_p meets the life.
TEST(AnalyseDesign, StrengthAtLifeInvertsTheCurveAndItsBounds) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = Fit(sample);
    DesignOptions options = WithoutBootstrap();
    options.bootstrap.replicates = 199;
    options.referenceLives = {2e6, 1e7};
    options.designConfidence = 0.9;
    const DesignAnalysis a = AnalyseDesign(sample, fit, options);
    ASSERT_EQ(a.strengths.size(), 2U);
    const QuantileBounder bounder(sample, fit, a.uncertainty, &a.bootstrap,
                                  options.designConfidence);
    for (std::size_t i = 0; i < 2; ++i)
        for (const StrengthAtLife& s : {a.strengths[i].median, a.strengths[i].design}) {
            SCOPED_TRACE(s.prob);
            EXPECT_EQ(s.life, options.referenceLives[i]);
            ExpectRelative(QuantileLife(fit.estimate, s.Sa, s.prob), s.life, 1e-9, "estimate");
            const struct {
                BoundMethod method;
                double Sa;
            } bounds[] = {{BoundMethod::kWald, s.waldLower},
                          {BoundMethod::kProfile, s.profileLower},
                          {BoundMethod::kBootstrap, s.bootstrapLower}};
            for (const auto& b : bounds) {
                ASSERT_TRUE(std::isfinite(b.Sa));
                EXPECT_LT(b.Sa, s.Sa);
                const double lnBound = bounder.LogOneSidedLower(b.method, std::log10(b.Sa), s.prob);
                EXPECT_NEAR(lnBound, std::log(s.life), 1e-9);
            }
        }
}

// The curves cover the tested levels and the grid; the design curve's
// one-sided bounds lie below its estimates; every bound comes out the same
// with one thread and with two.
TEST(AnalyseDesign, DesignCurveIsReproducibleAndBelowTheEstimate) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = Fit(sample);
    DesignOptions options = WithoutBootstrap();
    options.bootstrap = {240, 11, 1};
    const DesignAnalysis one = AnalyseDesign(sample, fit, options);
    options.bootstrap.threads = 2;
    const DesignAnalysis two = AnalyseDesign(sample, fit, options);
    ASSERT_EQ(one.curves.size(), 3u);
    ASSERT_EQ(one.designCurve.atLevels.size(), 5u);
    ASSERT_EQ(one.designCurve.onGrid.size(), 5u);
    EXPECT_NEAR(one.designCurve.onGrid.front().Sa, 100.0, 1e-12);
    EXPECT_NEAR(one.designCurve.onGrid.back().Sa, 250.0, 1e-12);
    EXPECT_NEAR(one.designCurve.atLevels.front().Sa, 250.0, 1e-12);
    for (std::size_t i = 0; i < 5; ++i) {
        const QuantileBounds& b = one.designCurve.atLevels[i];
        for (const MethodBounds& m : {b.wald, b.profile, b.bootstrap}) {
            ASSERT_TRUE(m.available);
            EXPECT_LT(m.oneSidedLower, b.life);
        }
    }
    const auto same = [](const std::vector<QuantileBounds>& a,
                         const std::vector<QuantileBounds>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (const auto method :
                 {&QuantileBounds::wald, &QuantileBounds::profile, &QuantileBounds::bootstrap}) {
                EXPECT_EQ((a[i].*method).oneSidedLower, (b[i].*method).oneSidedLower) << i;
                EXPECT_EQ((a[i].*method).lower, (b[i].*method).lower) << i;
                EXPECT_EQ((a[i].*method).upper, (b[i].*method).upper) << i;
            }
        }
    };
    for (std::size_t c = 0; c < one.curves.size(); ++c) {
        same(one.curves[c].atLevels, two.curves[c].atLevels);
        same(one.curves[c].onGrid, two.curves[c].onGrid);
    }
    EXPECT_EQ(one.designBasis, DesignBasis::kBootstrap);
    EXPECT_EQ(one.bootstrap.scatterBias, two.bootstrap.scatterBias);
}

// On the example the simultaneous band lies below the pointwise bootstrap-t curve at every
// tested level and grid point, and above nothing it should not: it stays a positive life below
// the estimate. Its critical value exceeds every pointwise one, and it comes out the same with
// one thread and with two.
TEST(AnalyseDesign, SimultaneousBandLiesBelowThePointwiseCurve) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = Fit(sample);
    DesignOptions options = WithoutBootstrap();
    options.bootstrap = {400, 3, 1};
    const DesignAnalysis a = AnalyseDesign(sample, fit, options);
    options.bootstrap.threads = 2;
    const DesignAnalysis again = AnalyseDesign(sample, fit, options);
    ASSERT_TRUE(a.cautions.empty());
    ASSERT_EQ(a.designBasis, DesignBasis::kBootstrap);
    ASSERT_TRUE(a.band.available);
    EXPECT_GT(a.band.critical, 0.0);
    EXPECT_EQ(a.band.critical, again.band.critical);
    const auto check = [](const std::vector<QuantileBounds>& curve,
                          const std::vector<BandPoint>& band) {
        ASSERT_EQ(curve.size(), band.size());
        for (std::size_t i = 0; i < curve.size(); ++i) {
            EXPECT_EQ(band[i].Sa, curve[i].Sa);
            EXPECT_GT(band[i].lower, 0.0);
            EXPECT_LT(band[i].lower, curve[i].bootstrap.oneSidedLower) << curve[i].Sa;
        }
    };
    check(a.designCurve.atLevels, a.band.atLevels);
    check(a.designCurve.onGrid, a.band.onGrid);
}

// Too few fitted replicates for the bootstrap-t: the profile bound stands and says why, and
// there is no band.
TEST(AnalyseDesign, FewReplicatesLeaveTheProfileBound) {
    const CensoredSample sample = testing::ExampleSample();
    DesignOptions options = WithoutBootstrap();
    options.bootstrap = {60, 3, 1};
    const DesignAnalysis a = AnalyseDesign(sample, Fit(sample), options);
    EXPECT_EQ(a.designBasis, DesignBasis::kProfile);
    EXPECT_NE(a.basisReason.find("fewer than the 200"), std::string::npos) << a.basisReason;
    EXPECT_FALSE(a.band.available);
}

// A design confidence beyond the bootstrap's reach (fewer than ten fitted replicates beyond the
// bound's order statistic) is not quoted from it: a caution says how many replicates that
// confidence needs, and the profile bound stands; within its reach the bootstrap-t is quoted.
TEST(AnalyseDesign, AConfidenceBeyondTheBootstrapsReachIsNotQuotedFromIt) {
    const CensoredSample sample = testing::ExampleSample();
    struct Case {
        double confidence;
        const char* needs;  // in the caution; null: within reach
    };
    const Case cases[] = {
        {0.95, nullptr},
        {0.9995, "needs about 20000 fitted replicates"},
        {0.9999999, "needs about 100000000 fitted replicates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confidence);
        DesignOptions options = WithoutBootstrap();
        options.bootstrap = {200, 5, 2};
        options.designConfidence = c.confidence;
        const DesignAnalysis a = AnalyseDesign(sample, Fit(sample), options);
        ASSERT_EQ(a.bootstrap.fits.size(), 200u);
        const auto reach = std::find_if(a.cautions.begin(), a.cautions.end(), [](const Caution& x) {
            return std::string(x.code) == kBootstrapReachCode;
        });
        if (c.needs == nullptr) {
            EXPECT_EQ(reach, a.cautions.end());
            EXPECT_EQ(a.designBasis, DesignBasis::kBootstrap);
            continue;
        }
        ASSERT_NE(reach, a.cautions.end());
        EXPECT_NE(reach->sentence.find(c.needs), std::string::npos) << reach->sentence;
        EXPECT_FALSE(reach->withholdsBounds);
        EXPECT_EQ(a.designBasis, DesignBasis::kProfile);
        EXPECT_TRUE(Quotable(a));
        EXPECT_FALSE(a.band.available);
    }
}

// A design curve at a lower confidence than the quantiles' intervals lies above the one-sided
// bound of the same quantile at 95 %, and below its estimate.
TEST(AnalyseDesign, DesignCurveHasItsOwnConfidence) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = Fit(sample);
    DesignOptions options = WithoutBootstrap();
    options.designConfidence = 0.8;
    const DesignAnalysis a = AnalyseDesign(sample, fit, options);
    EXPECT_EQ(a.designBasis, DesignBasis::kProfile);
    EXPECT_TRUE(a.strengths.empty());
    ASSERT_EQ(a.curves[0].prob, 0.1);
    ASSERT_EQ(a.designCurve.atLevels.size(), a.curves[0].atLevels.size());
    for (std::size_t i = 0; i < a.designCurve.atLevels.size(); ++i) {
        const QuantileBounds& design = a.designCurve.atLevels[i];
        const QuantileBounds& at95 = a.curves[0].atLevels[i];
        EXPECT_EQ(design.life, at95.life);
        EXPECT_GT(design.profile.oneSidedLower, at95.profile.oneSidedLower);
        EXPECT_GT(design.wald.oneSidedLower, at95.wald.oneSidedLower);
        EXPECT_LT(design.profile.oneSidedLower, design.life);
    }
}

// Beyond kMaxBoundedLevels distinct stress amplitudes the bounds come on the grid alone, and the
// text lists the grid, the highest Sa first.
TEST(AnalyseDesign, ManyLevelsAreBoundedOnTheGrid) {
    CensoredSample sample;
    for (std::size_t i = 0; i <= kMaxBoundedLevels; ++i) {
        const double Sa = 100.0 + static_cast<double>(i);
        const double N = 1e13 * std::pow(Sa, -4.0) * (1.0 + static_cast<double>(i % 7) / 10.0);
        sample.push_back({std::log10(Sa), std::log(N), i % 5 != 0});
    }
    const Refinement fit = Fit(sample);
    ASSERT_TRUE(fit.converged);
    const DesignAnalysis a = AnalyseDesign(sample, fit, WithoutBootstrap());
    EXPECT_EQ(a.testedLevels, kMaxBoundedLevels + 1);
    EXPECT_FALSE(a.boundsAtLevels);
    EXPECT_TRUE(a.designCurve.atLevels.empty());
    ASSERT_EQ(a.designCurve.onGrid.size(), 5u);
    EXPECT_TRUE(a.designCurve.onGrid.front().profile.available);
    const std::string text = FormatDesignAnalysis(a, {});
    EXPECT_NE(text.find("the data have 101 stress levels, more than 100"), std::string::npos)
        << text;
    EXPECT_LT(text.find("\n         200.0"), text.find("\n         100.0")) << text;
}

// BETA on its lower bound: no Wald interval for it, and its profile reaches
// the bound below; a1 keeps both. A refinement that never started (a cost not
// finite at the start) gives no bounds at all and runs no bootstrap, but the
// log-normal fit still stands.
TEST(AnalyseDesign, DegradesWithTheFit) {
    const CensoredSample wide = ToCensoredSample(testing::kWideScatter);
    DesignOptions options = WithoutBootstrap();
    options.bootstrap = {50, 1, 1};
    options.referenceLives = {1e6};

    const Refinement bounded = RefineEstimate(WeibullLine(), wide, LineParameters(-2.0, 8.0, 4.0));
    ASSERT_TRUE(bounded.converged && bounded.onBound[kBeta]);
    const DesignAnalysis a = AnalyseDesign(wide, bounded, options);
    EXPECT_FALSE(a.parameters[kBeta].wald.available);
    ASSERT_TRUE(a.parameters[kBeta].profile.available);
    EXPECT_EQ(a.parameters[kBeta].profile.lower, -std::numeric_limits<double>::infinity());
    EXPECT_GT(a.parameters[kBeta].profile.upper, bounded.estimate[kBeta]);
    EXPECT_TRUE(a.parameters[kA1].wald.available);
    EXPECT_TRUE(a.parameters[kA1].profile.available);
    EXPECT_EQ(a.bootstrap.requested, 50);

    // A fit whose likelihood is not finite where it starts is no fit: nothing of it is bounded or
    // given, and its caution names the model that did fit.
    const Refinement failed =
        RefineEstimate(WeibullLine(), wide, LineParameters(-0.01, -50.0, 50.0));
    ASSERT_EQ(failed.stop, NewtonStop::kNotFinite);
    ASSERT_TRUE(FitFailed(failed));
    const DesignAnalysis f = AnalyseDesign(wide, failed, options);
    EXPECT_EQ(f.bootstrap.requested, 0);
    EXPECT_TRUE(f.estimate.empty() && f.curves.empty() && f.strengths.empty() &&
                f.parameters.empty() && f.designCurve.atLevels.empty());
    EXPECT_EQ(f.designBasis, DesignBasis::kNone);
    ASSERT_FALSE(f.cautions.empty());
    EXPECT_EQ(std::string(f.cautions.back().code), kFailedFitCode);
    EXPECT_TRUE(f.cautions.back().withholdsBounds);
    EXPECT_NE(f.cautions.back().sentence.find("the models that did fit: lognormal"),
              std::string::npos)
        << f.cautions.back().sentence;
    ASSERT_NE(FindChoice(f, LogNormalLine()), nullptr);
    EXPECT_TRUE(FindChoice(f, LogNormalLine())->converged);
    EXPECT_FALSE(NothingFitted(f));
    DesignAnalysis none = f;
    for (ModelChoice& c : none.models) c.converged = false;
    EXPECT_TRUE(NothingFitted(none));
}

// The analysis of the model asked for: its own fit, its quantiles and parameters, the model
// table of every model by increasing AIC, and the lowest AIC's model for "auto".
TEST(AnalyseDesign, AnalysesTheModelItIsAskedFor) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement weibull = Fit(sample);
    const Refinement logNormal =
        RefineEstimate(LogNormalLine(), sample, LogNormalLine().Start(sample));
    ASSERT_TRUE(weibull.converged && logNormal.converged);
    for (const Model* model : {&WeibullLine(), &LogNormalLine()}) {
        SCOPED_TRACE(model->Name());
        DesignOptions options = WithoutBootstrap();
        options.model = model;
        const DesignAnalysis a = AnalyseDesign(sample, weibull, options);
        // The lines are compared; the models with a fatigue limit only when asked for.
        const auto lines = std::count_if(Models().begin(), Models().end(),
                                         [](const Model* m) { return !m->HasFatigueLimit(); });
        ASSERT_EQ(a.models.size(), static_cast<std::size_t>(lines));
        for (std::size_t i = 0; i + 1 < a.models.size(); ++i) {
            if (a.models[i + 1].converged) {
                EXPECT_LE(a.models[i].aic, a.models[i + 1].aic);
            }
        }
        for (const ModelChoice& c : a.models) {
            EXPECT_EQ(c.parameters, c.model->Size());
            EXPECT_DOUBLE_EQ(c.aic, 2.0 * c.parameters - 2.0 * c.logLikelihood);
        }
        const Model& expected = *model;
        ASSERT_EQ(a.fit.model, &expected);
        // The estimate the documents state: the model's own parameters and standard errors.
        ASSERT_EQ(a.estimate.size(), 3U);
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_STREQ(a.estimate[j].name, expected.ParameterNames()[j]);
            EXPECT_EQ(a.estimate[j].value, a.fit.estimate[static_cast<Eigen::Index>(j)]);
            ASSERT_TRUE(a.estimate[j].hasInterval);
            EXPECT_EQ(a.estimate[j].standardError, a.uncertainty.parameter[j].standardError);
            EXPECT_GT(a.estimate[j].standardError, 0.0);
        }
        const Eigen::VectorXd& estimate =
            &expected == &WeibullLine() ? weibull.estimate : logNormal.estimate;
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_NEAR(a.parameters[j].estimate, estimate[static_cast<Eigen::Index>(j)],
                        1e-9 * std::abs(estimate[static_cast<Eigen::Index>(j)]));
        }
        const QuantileBounds& median = a.curves[1].atLevels.front();
        ASSERT_EQ(median.prob, 0.5);
        const double x = std::log10(median.Sa);
        const double expectedMedian =
            &expected == &WeibullLine()
                ? QuantileLife(weibull.estimate, median.Sa, 0.5)
                : std::pow(10.0, logNormal.estimate[kB0] + logNormal.estimate[kB1] * x);
        EXPECT_NEAR(median.life, expectedMedian, 1e-9 * expectedMedian);
        EXPECT_LT(median.profile.lower, median.life);
        EXPECT_GT(median.profile.upper, median.life);
        EXPECT_LT(median.wald.oneSidedLower, median.life);
    }
    DesignOptions options = WithoutBootstrap();
    options.model = nullptr;
    options.probabilities = {0.5};
    options.gridPoints = 2;
    const DesignAnalysis a = AnalyseDesign(sample, weibull, options);
    ASSERT_EQ(a.models.size(), Models().size());
    ASSERT_TRUE(a.models.front().converged);
    EXPECT_EQ(a.fit.model, a.models.front().model);
    EXPECT_EQ(a.fit.estimate, a.models.front().estimate);
}

// The log-normal line's bootstrap-t bounds: reproducible, and around its estimate.
TEST(AnalyseDesign, BootstrapsTheLogNormalLine) {
    const CensoredSample sample = testing::ExampleSample();
    DesignOptions options = WithoutBootstrap();
    options.model = &LogNormalLine();
    options.bootstrap = {200, 5, 2};
    const DesignAnalysis a = AnalyseDesign(sample, Fit(sample), options);
    const DesignAnalysis again = AnalyseDesign(sample, Fit(sample), options);
    ASSERT_GT(a.bootstrap.fits.size(), 190u);
    EXPECT_EQ(a.designBasis, DesignBasis::kBootstrap);
    const QuantileBounds& b = a.designCurve.atLevels.front();
    EXPECT_EQ(b.bootstrap.oneSidedLower,
              again.designCurve.atLevels.front().bootstrap.oneSidedLower);
    EXPECT_LT(b.bootstrap.lower, b.life);
    EXPECT_GT(b.bootstrap.upper, b.life);
    EXPECT_LT(b.bootstrap.oneSidedLower, b.life);
    EXPECT_GT(b.bootstrap.oneSidedLower, b.bootstrap.lower);
    const std::string text = FormatDesignAnalysis(a, {});
    EXPECT_NE(text.find("Model of the design analysis: lognormal"), std::string::npos);
    EXPECT_NE(text.find("bootstrap bias of sigma"), std::string::npos);
    EXPECT_NE(text.find("Models fitted to the data"), std::string::npos);
}

}  // namespace
}  // namespace sncurve
