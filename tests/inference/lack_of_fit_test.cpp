#include "inference/lack_of_fit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "inference/design_analysis.hpp"
#include "inference/kaplan_meier.hpp"
#include "model/lognormal_line.hpp"
#include "model/model_catalogue.hpp"
#include "model/parameters.hpp"

namespace sncurve {
namespace {

TEST(FailurePositions, AreTheMiddlesOfTheKaplanMeierSteps) {
    // Four failures: the steps of a quarter each.
    std::vector<Observation> plain = {{3.0, true}, {1.0, true}, {4.0, true}, {2.0, true}};
    SortForKaplanMeier(plain);
    EXPECT_EQ(FailurePositions(plain), (std::vector<double>{0.125, 0.375, 0.625, 0.875}));

    // A run-out at 2 leaves two at risk: F rises from 1/4 to 5/8 at 3, and to 1 at 4. A failure
    // tied with a run-out comes first.
    std::vector<Observation> censored = {{4.0, true}, {2.0, false}, {1.0, true}, {3.0, true}};
    SortForKaplanMeier(censored);
    EXPECT_EQ(FailurePositions(censored), (std::vector<double>{0.125, 0.4375, 0.8125}));
    std::vector<Observation> tied = {{2.0, false}, {2.0, true}};
    SortForKaplanMeier(tied);
    EXPECT_TRUE(tied.front().failure);
    EXPECT_EQ(FailurePositions(tied), (std::vector<double>{0.25}));
}

// Six levels of `perLevel` tests, stopped at 2e6 cycles.
TestDesign SixLevels(int perLevel) {
    TestDesign design;
    for (const double Sa : {400.0, 360.0, 320.0, 290.0, 260.0, 240.0}) {
        for (int i = 0; i < perLevel; ++i) design.push_back({std::log10(Sa), std::log(2e6)});
    }
    return design;
}

DesignAnalysis Analyse(const CensoredSample& sample, const char* model) {
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 3;
    options.model = FindModel(model);
    const Refinement weibull = RefineEstimate(WeibullLine(), sample, WeibullLine().Start(sample));
    return AnalyseDesign(sample, weibull, options);
}

TEST(AssessFit, OnDataOfTheModelTheResidualsFollowTheLine) {
    struct Case {
        const char* model;
        Eigen::VectorXd truth;
        Family family;
    };
    for (const Case& c : {Case{"weibull", Parameters(-8.0, 26.0, 3.0), Family::kSev},
                          Case{"lognormal", Parameters(-7.0, 23.5, 0.25), Family::kNormal}}) {
        SCOPED_TRACE(c.model);
        std::mt19937_64 generator(20);
        const CensoredSample sample =
            FindModel(c.model)->Simulate(c.truth, SixLevels(40), generator);
        const DesignAnalysis a = Analyse(sample, c.model);
        ASSERT_TRUE(a.fitConverged);
        const LackOfFit& l = a.lackOfFit;
        EXPECT_EQ(l.family, c.family);
        ASSERT_GT(l.runOuts, 10);
        ASSERT_EQ(static_cast<int>(l.points.size()) + l.runOuts, 240);
        // Between the 10 % and 90 % points the residuals stay close to the line y = x: their
        // root mean square distance from it is small, and a line fitted through them has a
        // slope near 1.
        double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0, squares = 0.0;
        int n = 0;
        for (const ResidualPoint& p : l.points) {
            if (p.position < 0.1 || p.position > 0.9) continue;
            const double y = FamilyQuantile(l.family, p.position);
            sx += p.residual;
            sy += y;
            sxx += p.residual * p.residual;
            sxy += p.residual * y;
            squares += (y - p.residual) * (y - p.residual);
            ++n;
        }
        ASSERT_GT(n, 100);
        const double slope = (sxy - sx * sy / n) / (sxx - sx * sx / n);
        EXPECT_LT(std::sqrt(squares / n), 0.12);
        EXPECT_NEAR(slope, 1.0, 0.1);
        EXPECT_TRUE(std::is_sorted(l.points.begin(), l.points.end(),
                                   [](const ResidualPoint& x, const ResidualPoint& y) {
                                       return x.residual < y.residual;
                                   }));
        ASSERT_EQ(l.levels.size(), 6u);
        int flagged = 0;
        for (const LevelFit& f : l.levels) flagged += f.outside ? 1 : 0;
        EXPECT_LE(flagged, 1);
    }
}

TEST(AssessFit, FlagsTheLevelsAStraightLineMissesOnDataThatBend) {
    // Lives that level out towards a fatigue limit below 300: a straight line through them is
    // too long at the middle levels and too short at the lowest.
    const double lives[][4] = {{1.1e4, 1.3e4, 1.5e4, 1.8e4},
                               {2.4e4, 2.8e4, 3.1e4, 3.6e4},
                               {6.0e4, 7.0e4, 8.0e4, 9.0e4},
                               {8.0e5, 1.0e6, 1.3e6, 1.6e6}};
    const double stresses[] = {400.0, 350.0, 310.0, 290.0};
    CensoredSample sample;
    for (int l = 0; l < 4; ++l) {
        for (const double N : lives[l])
            sample.push_back({std::log10(stresses[l]), std::log(N), true});
    }
    const DesignAnalysis a = Analyse(sample, "weibull");
    ASSERT_TRUE(a.fitConverged);
    ASSERT_EQ(a.lackOfFit.levels.size(), 4u);
    int flagged = 0;
    for (const LevelFit& f : a.lackOfFit.levels) {
        ASSERT_TRUE(f.observedReached);
        EXPECT_EQ(f.outside,
                  f.observedMedian < f.interval.lower || f.observedMedian > f.interval.upper);
        flagged += f.outside ? 1 : 0;
    }
    EXPECT_GE(flagged, 2);
    // The observed medians are the middles of the second and third lives.
    EXPECT_NEAR(a.lackOfFit.levels[2].observedMedian, 7.5e4, 1e-6);
}

TEST(AssessFit, GivesNoObservedMedianWhereHalfTheTestsRanOut) {
    CensoredSample sample;
    for (const double N : {1e4, 2e4, 3e4}) sample.push_back({std::log10(400.0), std::log(N), true});
    sample.push_back({std::log10(250.0), std::log(4e5), true});
    for (int i = 0; i < 2; ++i) sample.push_back({std::log10(250.0), std::log(2e6), false});
    const DesignAnalysis a = Analyse(sample, "weibull");
    ASSERT_EQ(a.lackOfFit.levels.size(), 2u);
    EXPECT_TRUE(a.lackOfFit.levels[0].observedReached);
    EXPECT_FALSE(a.lackOfFit.levels[1].observedReached);
    EXPECT_FALSE(a.lackOfFit.levels[1].outside);
    EXPECT_EQ(a.lackOfFit.runOuts, 2);
    EXPECT_EQ(a.lackOfFit.points.size(), 4u);
}

}  // namespace
}  // namespace sncurve
