#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/data_loader.hpp"
#include "inference/staircase_analysis.hpp"
#include "inference/student_t.hpp"

namespace sncurve {
namespace {

// Tests of a staircase from levels and outcomes ('f' failed at 2e6 cycles, 's' survived 1e7).
DataTable Staircase(const std::vector<double>& levels, const std::string& outcomes) {
    DataTable table;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const bool failed = outcomes[i] == 'f';
        table.push_back({levels[i], failed ? 2e6 : 1e7, failed ? 1.0 : 0.0});
    }
    return table;
}

DataTable S34MnV() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    const LoadResult loaded =
        LoadTestData(std::string(root ? root : ".") + "/examples/s34mnv_staircase.txt");
    if (!loaded) ADD_FAILURE() << "cannot load the example";
    return loaded ? *loaded : DataTable{};
}

TEST(Staircase, TheS34MnVExampleGivesThePublishedDixonMoodFiguresWithTheFallback) {
    const StaircaseAnalysis a = AnalyseStaircase(S34MnV(), StaircaseOptions{});
    ASSERT_EQ(a.sequence.outcomes.size(), 12u);
    EXPECT_TRUE(KeepsUpAndDown(a.sequence));
    EXPECT_EQ(a.sequence.scale, StepScale::kLinear);
    EXPECT_DOUBLE_EQ(a.sequence.step, 20.0);
    EXPECT_EQ(a.sequence.limitLife, 1e7);

    const DixonMoodEstimate& dm = a.dixonMood;
    ASSERT_TRUE(dm.estimated);
    EXPECT_TRUE(dm.failuresCounted);
    EXPECT_EQ(dm.sums.F, 5);
    EXPECT_EQ(dm.sums.A, 3);
    EXPECT_EQ(dm.sums.B, 3);
    EXPECT_DOUBLE_EQ(dm.sums.Spread(), 0.24);
    EXPECT_DOUBLE_EQ(dm.lowestLevel, 280.0);
    EXPECT_NEAR(dm.mean, 282.0, 1e-12);
    EXPECT_NEAR(dm.sd, 10.6, 1e-12);
    EXPECT_TRUE(dm.fallback);
    // mean -+ t(0.975, 4) s / sqrt(5), and the one-sided bound with t(0.95, 4).
    ASSERT_TRUE(dm.medianBounds.available);
    EXPECT_NEAR(dm.medianBounds.lower, 282.0 - 2.7764451051977934 * 10.6 / std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(dm.medianBounds.upper, 282.0 + 2.7764451051977934 * 10.6 / std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(dm.medianBounds.oneSidedLower,
                282.0 - StudentTQuantile(0.95, 4.0) * 10.6 / std::sqrt(5.0), 1e-9);

    // IABG: the first test (260, survived) left out, the fictitious 13th at 300 added (the
    // 12th survived at 280): 2 tests at 260, 6 at 280 and 4 at 300.
    const IabgEstimate& iabg = a.iabg;
    ASSERT_TRUE(iabg.estimated);
    EXPECT_DOUBLE_EQ(iabg.fictitiousLevel, 300.0);
    EXPECT_EQ(iabg.sums.F, 12);
    EXPECT_EQ(iabg.sums.A, 14);
    EXPECT_EQ(iabg.sums.B, 22);
    EXPECT_FALSE(iabg.fallback);
    const double meanLog =
        (2 * std::log10(260.0) + 6 * std::log10(280.0) + 4 * std::log10(300.0)) / 12;
    EXPECT_NEAR(iabg.meanLog, meanLog, 1e-12);
    const double logStep = (std::log10(300.0) - std::log10(260.0)) / 2;
    EXPECT_NEAR(iabg.sdLog, 1.62 * logStep * (68.0 / 144.0 + 0.029), 1e-12);

    // The exact likelihood, normal in Sa: every failure at 280 MPa or above, every survival at
    // 280 or below, so the likelihood rises as the scatter shrinks to nothing around 280 MPa,
    // where a third of the tests failed; the mean's bounds still close around it.
    const PassFailFit& exact = a.likelihood;
    ASSERT_TRUE(exact.estimated);
    EXPECT_EQ(exact.scale, StrengthScale::kNormal);
    EXPECT_EQ(exact.cautions, std::vector<PassFailCaution>{PassFailCaution::kScatterAtLowerBound});
    EXPECT_NEAR(exact.mean, 280.0, 0.02);  // within the smallest scatter searched
    EXPECT_NEAR(exact.logLikelihood, std::log(std::pow(1.0 / 3, 2) * std::pow(2.0 / 3, 4)), 1e-9);
    EXPECT_EQ(exact.strengths.front().failureProbability, 0.5);
    ASSERT_TRUE(exact.meanBounds.available);
    EXPECT_GT(exact.meanBounds.lower, 260.0);
    EXPECT_LT(exact.meanBounds.upper, 300.0);
}

TEST(Staircase, SurvivalsCountedWhenLessFrequentMirrorTheFailures) {
    // The S34MnV staircase mirrored about 280 MPa with its outcomes swapped: the survivals are
    // the less frequent event, and the mean mirrors 282 MPa.
    DataTable mirrored = S34MnV();
    for (TestRecord& r : mirrored) {
        r.Sa = 560.0 - r.Sa;
        r.flag = IsFailure(r) ? 0.0 : 1.0;
    }
    const DixonMoodEstimate dm = AnalyseStaircase(mirrored, StaircaseOptions{}).dixonMood;
    ASSERT_TRUE(dm.estimated);
    EXPECT_FALSE(dm.failuresCounted);
    EXPECT_NEAR(dm.mean, 278.0, 1e-12);
    EXPECT_NEAR(dm.sd, 10.6, 1e-12);
}

TEST(Staircase, ALogarithmicStepIsEvaluatedInLogSa) {
    std::vector<double> levels;
    const std::string outcomes = "sffsfsssffsf";
    int k = 0;
    for (const char o : outcomes) {
        levels.push_back(200.0 * std::pow(1.05, k));
        k += o == 's' ? 1 : -1;
    }
    const StaircaseAnalysis a = AnalyseStaircase(Staircase(levels, outcomes), StaircaseOptions{});
    EXPECT_TRUE(KeepsUpAndDown(a.sequence));
    EXPECT_EQ(a.sequence.scale, StepScale::kLogarithmic);
    EXPECT_NEAR(a.sequence.step, std::log10(1.05), 1e-12);
    ASSERT_TRUE(a.dixonMood.estimated);
    EXPECT_NEAR(a.dixonMood.median, std::pow(10.0, a.dixonMood.mean), 1e-9);
    EXPECT_EQ(a.likelihood.scale, StrengthScale::kLogNormal);
}

TEST(Staircase, NamesTheFirstTestThatBreaksTheUpAndDownRule) {
    struct Case {
        const char* name;
        std::vector<double> levels;
        std::string outcomes;
        int firstBreak;
        double expectedLevel;
    };
    const std::vector<Case> cases = {
        {"kept", {200, 210, 200, 190, 200, 210}, "sffsss", 0, 0.0},
        {"level repeated after a failure", {200, 210, 210, 200, 210, 200}, "sfsfsf", 3, 200.0},
        {"up after a failure", {200, 210, 200, 210, 220, 210}, "sfffsf", 4, 190.0},
        {"a double step", {200, 210, 200, 190, 210, 200}, "sffsfs", 5, 200.0},
    };
    for (const Case& c : cases) {
        const StaircaseAnalysis a =
            AnalyseStaircase(Staircase(c.levels, c.outcomes), StaircaseOptions{});
        EXPECT_EQ(a.sequence.firstBreak, c.firstBreak) << c.name;
        EXPECT_DOUBLE_EQ(a.sequence.step, 10.0) << c.name;
        if (c.firstBreak > 0) {
            EXPECT_DOUBLE_EQ(a.sequence.expectedLevel, c.expectedLevel) << c.name;
            EXPECT_DOUBLE_EQ(a.sequence.breakLevel,
                             c.levels[static_cast<std::size_t>(c.firstBreak - 1)])
                << c.name;
            // The methods that need the rule give nothing; the exact likelihood still runs.
            EXPECT_FALSE(a.dixonMood.estimated) << c.name;
            EXPECT_FALSE(a.iabg.estimated) << c.name;
            EXPECT_TRUE(a.likelihood.estimated) << c.name;
        } else {
            EXPECT_TRUE(a.dixonMood.estimated) << c.name;
        }
    }
}

TEST(Staircase, BadInputGivesNoEstimateWhereNoneIsDefined) {
    // Four tests: nothing is estimated.
    const StaircaseAnalysis four =
        AnalyseStaircase(Staircase({200, 210, 200, 210}, "sfsf"), StaircaseOptions{});
    EXPECT_TRUE(four.tooFewTests);
    EXPECT_FALSE(four.dixonMood.estimated || four.iabg.estimated || four.likelihood.estimated);
    EXPECT_TRUE(std::isnan(four.likelihood.mean));

    // Every test survived: the staircase climbs; Dixon-Mood has no event to count.
    const StaircaseAnalysis climbing =
        AnalyseStaircase(Staircase({200, 210, 220, 230, 240}, "sssss"), StaircaseOptions{});
    EXPECT_TRUE(KeepsUpAndDown(climbing.sequence));
    EXPECT_FALSE(climbing.dixonMood.estimated);
    EXPECT_FALSE(climbing.likelihood.estimated);
    EXPECT_EQ(climbing.likelihood.cautions,
              std::vector<PassFailCaution>{PassFailCaution::kOneOutcome});

    // Every test at one level: no step, the rule broken at the second test, no estimate.
    const StaircaseAnalysis flat =
        AnalyseStaircase(Staircase({200, 200, 200, 200, 200}, "sfsfs"), StaircaseOptions{});
    EXPECT_EQ(flat.sequence.step, 0.0);
    EXPECT_EQ(flat.sequence.firstBreak, 2);
    EXPECT_FALSE(flat.dixonMood.estimated || flat.likelihood.estimated);
    EXPECT_EQ(flat.likelihood.cautions, std::vector<PassFailCaution>{PassFailCaution::kOneLevel});
}

TEST(Staircase, NonPositiveLoadsAreRefusedWhenRead) {
    const std::string path = ::testing::TempDir() + "/nonpositive_staircase.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("200 1e7 0\n-210 2e6 1\n200 1e7 0\n", file);
    std::fclose(file);
    const LoadResult loaded = LoadTestData(path);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.Error().kind, LoadError::Kind::kOutOfDomain);
    EXPECT_EQ(loaded.Error().record, 2);
}

}  // namespace
}  // namespace sncurve
