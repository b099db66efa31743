#include "inference/din50100_recipe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "inference/characteristic_curve.hpp"
#include "inference/e739_band.hpp"
#include "inference/mean_minus_two_sd.hpp"

namespace sncurve {
namespace {

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << actual << " vs " << expected;
}

// Three finite-life levels above the run-outs at 260; horizons at 260, 240 and 220 whose failure
// share falls with the load.
const std::vector<TestRecord> kHorizonData = {
    {400, 2.1e4, 1}, {400, 3.5e4, 1}, {400, 5.0e4, 1}, {340, 6.2e4, 1}, {340, 9.9e4, 1},
    {340, 1.3e5, 1}, {300, 1.9e5, 1}, {300, 2.8e5, 1}, {260, 7.1e5, 1}, {260, 9.5e5, 1},
    {260, 1.4e6, 1}, {260, 1e7, 0},   {240, 1.2e6, 1}, {240, 2.6e6, 1}, {240, 1e7, 0},
    {240, 1e7, 0},   {220, 1e7, 0},   {220, 1e7, 0},   {220, 1e7, 0},   {220, 1e7, 0}};

StandardOptions AtSurvival(double survival) {
    StandardOptions options;
    options.names = {kDin50100RecipeName};
    options.survival = survival;
    options.lives = {3e5, 1e8};
    return options;
}

// The expected figures were computed apart with NumPy's least squares and SciPy's normal quantile
// from the evaluation's formulas: the line of the failures above 260, the probit line of the lives
// moved to the mean load, the probit line of the horizons, and the 90 % quantile moving both.
TEST(Din50100Recipe, MovesTheEvaluationsLineAndKneeByTheQuantileOfTheSurvival) {
    const Din50100Evaluation e = EvaluateDin50100(kHorizonData);
    const StandardResult r =
        ComputeDin50100Recipe(ToCensoredSample(kHorizonData), &e, AtSurvival(0.9));
    ASSERT_TRUE(r.fault.empty()) << r.fault;
    // The line is the evaluation's own, not one computed again.
    EXPECT_EQ(r.slope, -e.finiteLife.line->k);
    EXPECT_EQ(r.intercept, e.finiteLife.line->log10C);
    EXPECT_EQ(r.regression.failures, 8);
    EXPECT_EQ(r.regression.levels, 3);
    EXPECT_EQ(r.regression.runOuts, 7);
    ExpectRelative(r.slope, -6.67427194692513, 1e-10, "slope");
    ExpectRelative(r.intercept, 21.880875648110585, 1e-10, "intercept");
    ExpectRelative(r.regression.xMean, 2.544357404318747, 1e-12, "mean load");
    ExpectRelative(r.s, 0.15912230997673243, 1e-10, "s");
    ExpectRelative(r.k, 1.2815515655446004, 1e-10, "k");
    ExpectRelative(r.designIntercept, 21.67695220264683, 1e-10, "design intercept");
    EXPECT_EQ(r.confidence, 0.5);
    ASSERT_TRUE(r.knee);
    EXPECT_EQ(r.knee->horizons, 3);
    EXPECT_EQ(r.knee->horizonTests, 12);
    ExpectRelative(r.knee->Sa, 249.96523202719482, 1e-10, "S_D");
    ExpectRelative(r.knee->N, 752965.4684031043, 1e-10, "N_D");
    ExpectRelative(r.knee->strengthSd, 0.056135461781540004, 1e-10, "sd of log10 S");
    ExpectRelative(r.knee->designSa, 211.806418853503, 1e-10, "design S_D");
    ExpectRelative(r.knee->designN, 1422335.341157812, 1e-10, "design N_D");

    // Between the two knees only the median is horizontal; below both, neither fails.
    const RecipePoint between = RecipeLives(r, std::log10(230.0));
    EXPECT_TRUE(std::isinf(between.median));
    ExpectRelative(between.lower, std::pow(10.0, r.designIntercept + r.slope * std::log10(230.0)),
                   1e-14, "design life between the knees");
    const RecipePoint below = RecipeLives(r, std::log10(200.0));
    EXPECT_TRUE(std::isinf(below.median) && std::isinf(below.lower));
    ASSERT_EQ(r.atLevels.size(), 6u);
    // 220 lies below the median's knee and above the design line's.
    EXPECT_TRUE(std::isinf(r.atLevels[5].median));
    EXPECT_TRUE(std::isfinite(r.atLevels[5].lower));
    // A life beyond the knee is reached at the knee, where the median line is horizontal.
    ASSERT_EQ(r.atLives.size(), 2u);
    ExpectRelative(r.atLives[0].median, 3e5, 1e-12, "median at 3e5");
    EXPECT_GT(r.atLives[0].Sa, r.knee->Sa);
    EXPECT_EQ(r.atLives[1].median, 1e8);
    ExpectRelative(r.atLives[1].Sa, r.knee->Sa, 1e-14, "Sa at 1e8");
}

TEST(Din50100Recipe, BadInputNamesTheRecipeAndLeavesTheOthersComputed) {
    const std::vector<TestRecord> fewFinite = {{400, 3.0e4, 1}, {300, 2.0e5, 1}, {260, 7e5, 1},
                                               {260, 1e7, 0},   {240, 1.2e6, 1}, {240, 1e7, 0},
                                               {240, 1e7, 0},   {220, 1e7, 0},   {220, 1e7, 0}};
    // Both horizons with one failure in three: no rise of the probability with the load.
    std::vector<TestRecord> flatHorizons(kHorizonData.begin(), kHorizonData.begin() + 8);
    for (const double Sa : {260.0, 240.0}) {
        flatHorizons.insert(flatHorizons.end(), {{Sa, 8e5, 1}, {Sa, 1e7, 0}, {Sa, 1e7, 0}});
    }
    struct Case {
        std::vector<TestRecord> records;
        bool evaluated;
        double survival;
        std::string fault;
    };
    const Case cases[] = {
        {kHorizonData, false, 0.9,
         "din50100 needs horizons: two levels or more at or below the highest run-out level, with "
         "two tests or more each"},
        {kHorizonData, true, 1.0, "din50100 needs a survival probability between 0.5 and 1, not 1"},
        {fewFinite, true, 0.9,
         "din50100 needs at least 3 failures at two levels or more above the highest run-out "
         "level; the data have 2 at 2"},
        {flatHorizons, true, 0.9,
         "din50100 needs a probit line through the horizons (see the DIN 50100 evaluation's "
         "caution)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const Din50100Evaluation e = EvaluateDin50100(c.records);
        const CensoredSample sample = ToCensoredSample(c.records);
        StandardOptions options = AtSurvival(c.survival);
        options.names = {kE739Name, kDin50100RecipeName, kMeanTwoSdName};
        const std::vector<StandardResult> results =
            ComputeStandards({sample, c.evaluated ? &e : nullptr}, options);
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[1].fault, c.fault);
        EXPECT_FALSE(results[1].knee);
        EXPECT_TRUE(results[1].atLevels.empty());
        EXPECT_TRUE(results[0].fault.empty()) << results[0].fault;
        EXPECT_FALSE(results[0].atLevels.empty());
    }
}

}  // namespace
}  // namespace sncurve
