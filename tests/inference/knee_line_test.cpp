#include "model/knee_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "inference/design_analysis.hpp"
#include "inference/parameter_intervals.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/fixed_parameters.hpp"
#include "model/lognormal_line.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

// The knee's and the slope's places in the vectors indexed by size.
constexpr auto kKnee = static_cast<std::size_t>(kKneeLnSD);
constexpr auto kLineSlope = static_cast<std::size_t>(kKneeB1);

// examples/knee.txt: drawn from the knee line with a horizontal branch and its knee at 2e6
// cycles, Sa 239.8, between the tested levels 230 (all run out) and 250 (all fail).
CensoredSample KneeExample() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    return testing::LoadSample(std::string(root ? root : ".") + "/examples/knee.txt");
}

// The likelihood is flat in a horizontal knee between 230 and 250: the estimate is the middle of
// that span, the knee's level has no curvature, and its profile interval ends at the two levels.
TEST(KneeLineFit, PlacesAHorizontalKneeBetweenTheLevelsThatTellIt) {
    const CensoredSample sample = KneeExample();
    const Refinement fit = RefineEstimate(KneeLine(), sample, KneeLine().Start(sample));
    ASSERT_TRUE(fit.converged);
    EXPECT_NEAR(fit.estimate[kKneeLnSD], 0.5 * (std::log(230.0) + std::log(250.0)), 1e-12);
    EXPECT_NEAR(fit.estimate[kKneeB1], -5.117, 1e-3);
    const Uncertainty u = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    ASSERT_TRUE(u.invertible);
    EXPECT_TRUE(u.parameter[kKnee].flat);
    EXPECT_GT(u.parameter[kLineSlope].standardError, 0.0);
    const std::vector<ParameterInterval> intervals = BoundParameters(sample, fit, u, 0.95);
    const MethodBounds& knee = intervals[kKnee].profile;
    ASSERT_TRUE(knee.available);
    EXPECT_NEAR(knee.lower, std::log(230.0), 1e-9);
    EXPECT_NEAR(knee.upper, std::log(250.0), 1e-9);
    EXPECT_FALSE(intervals[kKnee].wald.available);
}

// The best knee over the pieces is no worse than the log-normal line, its special case with the
// knee at the lowest level; with a second slope the knee's level has curvature again.
TEST(KneeLineFit, SecondSlopeFitsAtLeastAsWellAsTheLine) {
    const CensoredSample sample = KneeExample();
    const Refinement line = RefineEstimate(LogNormalLine(), sample, LogNormalLine().Start(sample));
    ASSERT_TRUE(line.converged);
    for (const double k2 : {0.0, 9.0}) {
        SCOPED_TRACE(k2);
        const std::vector<FixedParameter> fixed = {{"k2", k2}};
        const std::shared_ptr<const Model> model = FixParameters(KneeLine(), fixed);
        const Refinement fit = RefineEstimate(*model, sample, model->Start(sample));
        ASSERT_TRUE(fit.converged);
        EXPECT_LE(fit.atEstimate.value, line.atEstimate.value + 1e-9);
        EXPECT_EQ(fit.estimate[kKneeK2], k2);
    }
}

// --model auto picks the knee line on data drawn from it, and not on the Weibull example.
TEST(KneeLineFit, LowestAicPicksItOnItsOwnData) {
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 5;
    options.model = nullptr;
    const CensoredSample knee = KneeExample();
    const Refinement weibull = RefineEstimate(WeibullLine(), knee, WeibullLine().Start(knee));
    const DesignAnalysis a = AnalyseDesign(knee, weibull, options);
    EXPECT_EQ(a.models.front().catalogued, &KneeLine());
    EXPECT_EQ(a.fit.model, &KneeLine());
    ASSERT_EQ(a.limitQuantiles.size(), kLimitProbabilities.size());
    EXPECT_NEAR(a.limitQuantiles[0].profile.lower, 230.0, 1e-6);
    EXPECT_NEAR(a.limitQuantiles[0].profile.upper, 250.0, 1e-6);

    const CensoredSample example = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), example, WeibullLine().Start(example));
    EXPECT_NE(AnalyseDesign(example, fit, options).fit.model, &KneeLine());
}

}  // namespace
}  // namespace sncurve
