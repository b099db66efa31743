#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "inference/design_analysis.hpp"
#include "model/lognormal_cost.hpp"
#include "model/lognormal_line.hpp"
#include "model/model_catalogue.hpp"
#include "model/parameters.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

constexpr double kChiSquareHalf95 = 0.5 * 1.959963984540054 * 1.959963984540054;

Refinement FreeFit(const CensoredSample& sample) {
    return RefineEstimate(WeibullLine(), sample, LineParameters(-1.0, 3.0, 1.0));
}

DesignOptions Fixing(std::vector<FixedParameter> fixed, int replicates) {
    DesignOptions options;
    options.bootstrap.replicates = replicates;
    options.gridPoints = 3;
    options.fixed = std::move(fixed);
    return options;
}

const ModelChoice& Choice(const DesignAnalysis& a, std::string_view name) {
    for (const ModelChoice& c : a.models) {
        if (c.model->Name() == name) return c;
    }
    ADD_FAILURE() << "no model " << name;
    return a.models.front();
}

TEST(FixedParameters, TheSlopeAtItsFreeEstimateReproducesTheFreeFit) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement free = FreeFit(sample);
    ASSERT_TRUE(free.converged);
    const DesignAnalysis freeAnalysis = AnalyseDesign(sample, free, Fixing({}, 0));
    const DesignAnalysis a = AnalyseDesign(sample, free, Fixing({{"a1", free.estimate[kA1]}}, 0));

    ASSERT_TRUE(a.fitConverged);
    for (Eigen::Index k = 0; k < 3; ++k) {
        EXPECT_NEAR(a.fit.estimate[k], free.estimate[k], 1e-8 * std::abs(free.estimate[k])) << k;
    }
    EXPECT_NEAR(a.fit.atEstimate.value, free.atEstimate.value, 1e-9);
    EXPECT_EQ(Choice(freeAnalysis, "weibull").parameters, 3);
    EXPECT_EQ(Choice(a, "weibull").parameters, 2);
    EXPECT_NEAR(Choice(a, "weibull").aic, Choice(freeAnalysis, "weibull").aic - 2.0, 1e-9);
    // Only the Weibull line has a parameter named a1.
    EXPECT_EQ(a.models.size(), 1u);
    EXPECT_TRUE(a.parameters[kA1].fixed);
    EXPECT_FALSE(a.parameters[kA1].wald.available);
    EXPECT_FALSE(a.parameters[kA1].profile.available);

    // Holding the slope can only raise the profile's rise: every interval of N_p lies within
    // the free one.
    for (std::size_t c = 0; c < a.curves.size(); ++c) {
        for (std::size_t i = 0; i < a.curves[c].atLevels.size(); ++i) {
            const QuantileBounds& held = a.curves[c].atLevels[i];
            const QuantileBounds& open = freeAnalysis.curves[c].atLevels[i];
            ASSERT_TRUE(held.profile.available && open.profile.available);
            EXPECT_NEAR(held.life, open.life, 1e-7 * open.life);
            EXPECT_GE(held.profile.lower, open.profile.lower * (1.0 - 1e-6));
            EXPECT_LE(held.profile.upper, open.profile.upper * (1.0 + 1e-6));
        }
    }
}

TEST(FixedParameters, ASlopeElsewhereHoldsThroughFitProfileAndBootstrap) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement free = FreeFit(sample);
    const double slope = free.estimate[kA1] + 0.75;
    const DesignAnalysis a = AnalyseDesign(sample, free, Fixing({{"a1", slope}}, 60));

    ASSERT_TRUE(a.fitConverged);
    EXPECT_EQ(a.fit.estimate[kA1], slope);
    EXPECT_LT(-a.fit.atEstimate.value, -free.atEstimate.value);
    EXPECT_EQ(Choice(a, "weibull").parameters, 2);
    ASSERT_FALSE(a.bootstrap.fits.empty());
    for (const ReplicateFit& f : a.bootstrap.fits) {
        EXPECT_EQ(f.estimate[kA1], slope);
        // The held slope does not vary: no covariance.
        EXPECT_EQ(f.covariance.row(kA1).norm(), 0.0);
    }
    EXPECT_EQ(a.bootstrap.onBound + a.bootstrap.noInformation + a.bootstrap.notConverged +
                  a.bootstrap.noFailures + static_cast<int>(a.bootstrap.fits.size()),
              60);

    // The profile ends of a0 are where the likelihood, maximised over BETA alone with the
    // slope held, falls by z^2 / 2: a refit holding both a1 and a0 there finds that fall.
    const ParameterInterval& a0 = a.parameters[kA0];
    ASSERT_TRUE(a0.profile.available);
    for (const double end : {a0.profile.lower, a0.profile.upper}) {
        const std::vector<FixedParameter> both = {{"a1", slope}, {"a0", end}};
        const std::shared_ptr<const Model> held = FixParameters(WeibullLine(), both);
        const Refinement r = RefineEstimate(*held, sample, a.fit.estimate);
        ASSERT_TRUE(r.converged);
        EXPECT_NEAR(r.atEstimate.value - a.fit.atEstimate.value, kChiSquareHalf95, 1e-6) << end;
    }
}

TEST(FixedParameters, WorkForEveryModelThroughItsNames) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement free = FreeFit(sample);

    DesignOptions sigma = Fixing({{"sigma", 0.5}}, 0);
    sigma.model = FindModel("lognormal");
    const DesignAnalysis l = AnalyseDesign(sample, free, sigma);
    EXPECT_EQ(l.fit.model->Name(), "lognormal");
    EXPECT_EQ(l.fit.estimate[kSigma], 0.5);
    EXPECT_TRUE(l.parameters[kSigma].fixed);
    EXPECT_FALSE(l.parameters[kB1].fixed);
    EXPECT_TRUE(l.parameters[kB1].profile.available);
    EXPECT_EQ(Choice(l, "lognormal").parameters, 2);

    // Under auto, the models without a parameter of that name are not candidates.
    DesignOptions beta = Fixing({{"BETA", 2.0}}, 0);
    beta.model = nullptr;
    const DesignAnalysis w = AnalyseDesign(sample, free, beta);
    EXPECT_EQ(w.fit.model->Name(), "weibull");
    EXPECT_EQ(w.fit.estimate[kBeta], 2.0);
    for (const ModelChoice& c : w.models) EXPECT_EQ(c.model->Name(), "weibull");

    // A fixed intercept leaves the profile of ln N_p, which replaces it, without bounds; the
    // Wald bounds remain.
    const DesignAnalysis i = AnalyseDesign(sample, free, Fixing({{"a0", free.estimate[kA0]}}, 0));
    ASSERT_FALSE(i.curves.front().atLevels.empty());
    const QuantileBounds& b = i.curves.front().atLevels.front();
    EXPECT_FALSE(b.profile.available);
    EXPECT_TRUE(b.wald.available);
    EXPECT_TRUE(i.parameters[kBeta].profile.available);
}

// A model with parameters held keeps what its catalogued model says of its curve: the slope of a
// line (so the documents give its equation and scatter), and the fatigue limit of a model that
// has one.
TEST(FixedParameters, KeepTheSlopeAndTheFatigueLimitOfTheirModel) {
    for (const Model* model : Models()) {
        SCOPED_TRACE(std::string(model->Name()));
        const Eigen::VectorXd p = model->Start(testing::ExampleSample());
        const std::vector<FixedParameter> fixed = {
            {model->ParameterNames()[static_cast<std::size_t>(model->ScatterParameter())],
             p[model->ScatterParameter()]}};
        const std::shared_ptr<const Model> held = FixParameters(*model, fixed);
        EXPECT_EQ(held->Slope(p), model->Slope(p));
        EXPECT_EQ(held->LimitLocation(), model->LimitLocation());
        EXPECT_EQ(held->LimitScatterParameter(), model->LimitScatterParameter());
        EXPECT_EQ(held->EverFailing(p, 2.0), model->EverFailing(p, 2.0));
        if (model->HasFatigueLimit()) {
            EXPECT_EQ(held->LogLimitQuantile(p, 0.5).value, model->LogLimitQuantile(p, 0.5).value);
        }
    }
}

TEST(FixedOptionsFault, NamesWhatIsWrongAndTheValidNames) {
    struct Case {
        const char* model;
        std::vector<FixedParameter> fixed;
        const char* fault;  // a part of the message; empty: none
    };
    const std::vector<Case> cases = {
        {"weibull", {}, ""},
        {"weibull", {{"a1", -5.0}}, ""},
        {"lognormal", {{"sigma", 0.4}, {"b1", -3.0}}, ""},
        {"auto", {{"BETA", 3.0}}, ""},
        {"weibull",
         {{"sigma", 0.5}},
         "weibull has no parameter \"sigma\"; the parameters of weibull are a1, a0, BETA"},
        {"weibull", {{"beta", 2.0}}, "no parameter \"beta\""},
        {"weibull", {{"a1", 5.0}}, "a1 = 5 lies outside the range of weibull's a1"},
        {"lognormal",
         {{"sigma", 0.0}},
         "sigma = 0 lies outside the range of lognormal's sigma, 1e-06 to 1000; the parameters of "
         "lognormal are b1, b0, sigma"},
        {"weibull", {{"a1", -5.0}, {"a1", -4.0}}, "a1 is fixed twice"},
        {"weibull",
         {{"a1", -5.0}, {"a0", 20.0}, {"BETA", 2.0}},
         "at least one must stay free; the parameters of weibull are a1, a0, BETA"},
        {"auto",
         {{"x", 1.0}},
         "the models' parameters are weibull: a1, a0, BETA; lognormal: b1, b0"},
        // Each fix goes to the models that have its parameter; one model left suffices.
        {"auto", {{"a1", -5.0}, {"sigma", 1.0}}, ""},
        {"auto", {{"b1", -5.0}, {"b0", 20.0}, {"sigma", 0.5}}, ""},
        {"auto", {{"q", 1.0}, {"sigma", 1.0}}, "no model has a parameter \"q\""},
        {"auto", {{"BETA", -1.0}}, "BETA = -1 lies outside"},
        // A value just beyond a bound is quoted in full, not rounded onto the bound.
        {"weibull",
         {{"BETA", 50.0000001}},
         "BETA = 50.0000001 lies outside the range of weibull's BETA, 0.500001 to 50;"},
    };
    for (const Case& c : cases) {
        const std::string fault = FixedOptionsFault(
            std::string_view(c.model) == kLowestAic ? nullptr : FindModel(c.model), c.fixed);
        if (c.fault[0] == '\0') {
            EXPECT_EQ(fault, "") << c.model;
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
}

}  // namespace
}  // namespace sncurve
