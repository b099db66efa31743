#include "inference/standard_recipes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "inference/characteristic_curve.hpp"
#include "inference/e739_band.hpp"
#include "inference/mean_minus_two_sd.hpp"
#include "inference/standard_comparison.hpp"
#include "inference/tolerance_factor.hpp"
#include "model/parameters.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << actual << " vs " << expected;
}

CensoredLife Specimen(double Sa, double N, bool failure = true) {
    return {std::log10(Sa), std::log(N), failure};
}

// The standard's own example: x = log strain amplitude, y = log life, nine failures at nine
// distinct levels.
CensoredSample E739Example() {
    const double x[] = {-1.78622, -1.79344, -2.17070, -2.16622, -2.74715,
                        -2.79588, -2.78252, -3.27252, -3.26761};
    const double y[] = {2.22531, 2.30103, 3.0,     3.07188, 3.67486,
                        3.90499, 3.72049, 4.45662, 4.51388};
    CensoredSample sample;
    for (int i = 0; i < 9; ++i) sample.push_back({x[i], y[i] * std::log(10.0), true});
    return sample;
}

// Four levels, three with replicates, and a run-out that every recipe leaves out.
CensoredSample ReplicatedLevels() {
    return {Specimen(300, 5.1e4),     Specimen(300, 7.3e4), Specimen(250, 1.6e5),
            Specimen(250, 2.4e5),     Specimen(250, 1.1e5), Specimen(200, 6.2e5),
            Specimen(200, 9.5e5),     Specimen(160, 3.9e6), Specimen(160, 2.2e6),
            Specimen(140, 1e7, false)};
}

StandardOptions Asking(std::initializer_list<const char*> names) {
    StandardOptions options;
    for (const char* name : names) options.names.emplace_back(name);
    return options;
}

TEST(E739Band, ReproducesThePublishedExample) {
    const StandardResult r = ComputeE739Band(E739Example(), Asking({kE739Name}));
    ASSERT_TRUE(r.fault.empty()) << r.fault;
    ExpectRelative(r.intercept, -0.2476942, 5e-7, "A");
    ExpectRelative(r.slope, -1.452811, 5e-7, "B");
    ExpectRelative(r.s, 0.1054821, 5e-7, "s");
    ExpectRelative(r.F, 4.73741412777588, 1e-12, "F(0.95; 2, 7)");
    EXPECT_EQ(r.degrees, 7);
    const RecipePoint p = RecipeLives(r, -1.99640);
    ExpectRelative(std::log10(p.median) - std::log10(p.lower), 0.15221, 5e-5, "lower half-width");
    ExpectRelative(std::log10(p.upper) - std::log10(p.median), 0.15221, 5e-5, "upper half-width");
    // Nine distinct levels: no replicate, no linearity test.
    EXPECT_FALSE(r.linearity.done);
    EXPECT_EQ(r.atLevels.size(), 9u);
}

TEST(E739Band, TestsLinearityWhereLevelsHaveReplicates) {
    StandardOptions options = Asking({kE739Name});
    options.lives = {1e6};
    const StandardResult r = ComputeE739Band(ReplicatedLevels(), options);
    ASSERT_TRUE(r.fault.empty()) << r.fault;
    EXPECT_EQ(r.regression.failures, 9);
    EXPECT_EQ(r.regression.runOuts, 1);
    // Reference figures of SciPy 1.10 (numpy.polyfit, scipy.stats.f).
    ExpectRelative(r.intercept, 20.31096861807921, 1e-12, "A");
    ExpectRelative(r.slope, -6.281133432891309, 1e-12, "B");
    ExpectRelative(r.s, 0.13433785914517493, 1e-12, "s");
    ASSERT_TRUE(r.linearity.done);
    EXPECT_EQ(r.linearity.lackOfFitDegrees, 2);
    EXPECT_EQ(r.linearity.pureErrorDegrees, 5);
    ExpectRelative(r.linearity.statistic, 0.18451998855518068, 1e-10, "linearity F");
    ExpectRelative(r.linearity.critical, 5.786135043349964, 1e-12, "F(0.95; 2, 5)");
    ExpectRelative(r.linearity.pValue, 0.8369189791929327, 1e-10, "p");
    EXPECT_TRUE(r.linearity.linear);
    // The band at a life is taken at the Sa where the median line reaches it.
    ASSERT_EQ(r.atLives.size(), 1u);
    ExpectRelative(r.atLives[0].median, 1e6, 1e-12, "median at the life");
    EXPECT_LT(r.atLives[0].lower, 1e6);
    EXPECT_GT(r.atLives[0].upper, 1e6);
    // The run-out's level is a tested level too.
    EXPECT_EQ(r.atLevels.size(), 5u);
}

TEST(ToleranceFactor, MatchesPublishedAndReferenceValues) {
    struct Case {
        int n;
        double survival, confidence, expected, tolerance;
    };
    const Case cases[] = {
        // Published to three decimals.
        {10, 0.90, 0.95, 2.355, 5e-4 / 2.355},
        {10, 0.99, 0.95, 3.981, 5e-4 / 3.981},
        // SciPy 1.10: nct.ppf(C, n - 1, z_S sqrt(n)) / sqrt(n).
        {10, 0.95, 0.75, 2.103667548936817, 1e-10},
        {3, 0.95, 0.75, 3.151842138184501, 1e-10},
        {50, 0.95, 0.75, 1.8108754389765116, 1e-10},
        {400, 0.95, 0.75, 1.6987737265059024, 1e-10},
        // Beyond the series' range the normal approximation of the distribution serves.
        {600, 0.95, 0.75, 1.6885353334625581, 1e-4},
        {2000, 0.95, 0.75, 1.6684120736571448, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        ExpectRelative(OneSidedToleranceFactor(c.n, c.survival, c.confidence), c.expected,
                       c.tolerance, "k");
    }
}

TEST(CharacteristicCurve, FollowsTheFixedOrTheDataSlope) {
    // SciPy 1.10 on the same data: log10 C_i = log10 N_i + m log10 Sa_i, their mean and
    // standard deviation, k for 95 % survival at 75 % confidence with 9 failures.
    struct Case {
        std::optional<SlopeChoice> slope;
        double slope_, mean, sd, fat;
        int category;
    };
    const Case cases[] = {
        {std::nullopt, -3.0, 12.597256333851746, 0.36370794123887057, 69.05004919756878, 63},
        {SlopeChoice{true, 0.0}, -6.281133432891309, 20.31096861807921, 0.12566156074848556,
         154.0437790952182, 140},
    };
    for (const Case& c : cases) {
        StandardOptions options = Asking({kCharacteristicName});
        options.slope = c.slope;
        const StandardResult r = ComputeCharacteristicCurve(ReplicatedLevels(), options);
        ASSERT_TRUE(r.fault.empty()) << r.fault;
        ExpectRelative(r.slope, c.slope_, 1e-12, "slope");
        ExpectRelative(r.intercept, c.mean, 1e-12, "mean log C");
        ExpectRelative(r.s, c.sd, 1e-10, "s");
        ExpectRelative(r.k, 2.141098042835256, 1e-10, "k");
        ExpectRelative(r.designIntercept, c.mean - r.k * c.sd, 1e-12, "log C_k");
        ExpectRelative(r.fat, c.fat, 1e-9, "FAT");
        EXPECT_EQ(r.detailCategory, c.category);
        EXPECT_EQ(r.degrees, 8);
    }
}

TEST(CharacteristicCurve, DetailCategoryIsTheNextLowerClass) {
    const struct {
        double strength;
        int category;
    } cases[] = {{35.9, 0},    {36.0, 36},   {70.99, 63},      {71.0, 71},
                 {159.0, 140}, {400.0, 160}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(DetailCategory(c.strength), c.category) << c.strength;
}

TEST(MeanMinusTwoSd, FreeSlopeIsTheLeastSquaresLineAndFixedSlopeTheMeanOfLogC) {
    StandardOptions options = Asking({kMeanTwoSdName});
    const StandardResult free = ComputeMeanMinusTwoSd(ReplicatedLevels(), options);
    ASSERT_TRUE(free.fault.empty()) << free.fault;
    ExpectRelative(free.slope, -6.281133432891309, 1e-12, "slope");
    ExpectRelative(free.s, 0.13433785914517493, 1e-12, "s");
    ExpectRelative(free.designIntercept, free.intercept - 2.0 * free.s, 1e-15, "design");
    ExpectRelative(free.survival, 0.9772498680518208, 1e-15, "survival");
    options.slope = SlopeChoice{false, 3.0};
    const StandardResult fixed = ComputeMeanMinusTwoSd(ReplicatedLevels(), options);
    ASSERT_TRUE(fixed.fault.empty()) << fixed.fault;
    ExpectRelative(fixed.intercept, 12.597256333851746, 1e-12, "mean log C");
    ExpectRelative(fixed.s, 0.36370794123887057, 1e-10, "s");
    EXPECT_EQ(fixed.degrees, 8);
    const RecipePoint p = RecipeLives(fixed, std::log10(200.0));
    ExpectRelative(p.lower, p.median * std::pow(10.0, -2.0 * fixed.s), 1e-12, "2 s below");
}

TEST(StandardRecipes, AFaultNamesItsRecipeAndLeavesTheOthersComputed) {
    const CensoredSample two = {Specimen(300, 5e4), Specimen(200, 6e5), Specimen(150, 1e7, false)};
    struct Case {
        CensoredSample sample;
        std::optional<SlopeChoice> slope;
        double survival, confidence;
        const char* faulty;    // the recipe that must fail
        const char* expected;  // its message
    };
    const Case cases[] = {
        {two, std::nullopt, 0.95, 0.75, kE739Name,
         "astm-e739 needs at least 3 failures; the data have 2"},
        {ReplicatedLevels(), SlopeChoice{false, -1.0}, 0.95, 0.75, kMeanTwoSdName,
         "mean-2sd needs a fixed slope above 0, not -1"},
        {ReplicatedLevels(), SlopeChoice{false, 0.0}, 0.95, 0.75, kCharacteristicName,
         "characteristic needs a fixed slope above 0, not 0"},
        {ReplicatedLevels(), std::nullopt, 0.4, 0.75, kCharacteristicName,
         "characteristic needs a survival probability between 0.5 and 1, not 0.4"},
        {ReplicatedLevels(), std::nullopt, 0.95, 1.0, kCharacteristicName,
         "characteristic needs a confidence between 0.5 and 1, not 1"},
        {{Specimen(200, 1e5), Specimen(200, 2e5), Specimen(200, 3e5)},
         SlopeChoice{true, 0.0},
         0.95,
         0.75,
         kMeanTwoSdName,
         "mean-2sd needs failures at two stress levels or more; they are all at one"},
    };
    for (const Case& c : cases) {
        StandardOptions options = Asking({kE739Name, kCharacteristicName, kMeanTwoSdName});
        options.slope = c.slope;
        options.survival = c.survival;
        options.confidence = c.confidence;
        const std::vector<StandardResult> results = ComputeStandards(c.sample, options);
        ASSERT_EQ(results.size(), 3u);
        bool found = false;
        for (const StandardResult& r : results) {
            if (r.name == c.faulty) {
                found = true;
                EXPECT_EQ(r.fault, c.expected);
                EXPECT_TRUE(r.atLevels.empty());
            } else if (r.fault.empty()) {
                EXPECT_FALSE(std::isnan(r.designIntercept) && std::isnan(r.F)) << r.name;
                EXPECT_FALSE(r.atLevels.empty()) << r.name;
            }
        }
        EXPECT_TRUE(found) << c.faulty;
    }
    // The first case leaves the two recipes that need two failures computed.
    const std::vector<StandardResult> results =
        ComputeStandards(two, Asking({kE739Name, kCharacteristicName, kMeanTwoSdName}));
    EXPECT_TRUE(results[1].fault.empty()) << results[1].fault;
    EXPECT_FALSE(results[2].fault.empty());  // the data's slope needs three failures
}

TEST(StandardComparison, QuotesTheProgramsDesignLineAtTheRecipesSurvivalAndConfidence) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), sample, Parameters(-1.0, 3.0, 1.0));
    ASSERT_TRUE(fit.converged);
    DesignOptions design;
    design.bootstrap.replicates = 0;
    design.gridPoints = 5;  // the middle point of the grid is the middle of the tested range
    const DesignAnalysis a = AnalyseDesign(sample, fit, design);
    // The characteristic curve at the survival and confidence of the program's design curve.
    StandardOptions options = Asking({kCharacteristicName, kMeanTwoSdName});
    options.survival = 1.0 - design.designProbability;
    options.confidence = design.designConfidence;
    std::vector<StandardResult> results = ComputeStandards(sample, options);
    CompareWithDesign(results, sample, a);
    const QuantileBounds& middle = a.designCurve.onGrid[2];
    const DesignComparison& c = results[0].comparison;
    ExpectRelative(c.Sa, middle.Sa, 1e-12, "middle Sa");
    ExpectRelative(c.programLife, DesignLower(middle, a.designBasis), 1e-8, "program's life");
    ExpectRelative(c.recipeLife, RecipeLives(results[0], std::log10(c.Sa)).lower, 1e-15,
                   "recipe's life");
    ExpectRelative(c.factor, c.programLife / c.recipeLife, 1e-15, "factor");
    // Without a confidence the program's figure is its estimate of the quantile.
    const DesignComparison& estimate = results[1].comparison;
    const QuantileBounder bounder(sample, a.fit, a.uncertainty, nullptr, 0.95);
    ExpectRelative(estimate.programLife,
                   bounder.Bounds(std::log10(estimate.Sa), 1.0 - results[1].survival).life, 1e-12,
                   "estimate");
}

}  // namespace
}  // namespace sncurve
