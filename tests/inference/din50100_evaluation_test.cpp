/*
 * Checks the evaluation of fatigue tests against fixed numbers, first the rank rule, the probit
 * line of the horizons and the pearl string alone, then EvaluateDin50100, which joins them. A
 * record holds load, life and an outcome, 1 for a failure and 0 for a run-out. The highest run-out
 * load splits a table: failures above it give the finite-life line, and the tests at or below it
 * are counted into horizons. The two lines meet at the knee ND. Results that may be undefined are
 * asserted before they are dereferenced, and cautions are compared by their codes.
 */
#include "inference/din50100_evaluation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "formats/data_loader.hpp"

namespace sncurve {
namespace {

// The expected figures below were computed apart, with SciPy's normal quantile and least-squares
// line, from the formulas of the evaluation.

void ExpectRelative(double actual, double expected, double tolerance = 1e-12) {
    // The tolerance grows with the size of the expected value, so 1e-10 means the same for a slope
    // of 48 and a knee of 773749. The absolute value keeps it positive for negative figures such
    // as the quantile -0.4888. An expected value of 0 would leave no tolerance at all.
    EXPECT_NEAR(actual, expected, tolerance * std::abs(expected));
}

// Keeps the order of the cautions and any duplicates, so comparing the result with a list fails on
// a missing, an extra or a reordered code.
std::vector<std::string> Codes(const std::vector<Caution>& cautions) {
    std::vector<std::string> codes;
    for (const Caution& c : cautions) codes.emplace_back(c.code);
    return codes;
}

TEST(HorizonFailureProbability, FollowsTheRankRuleAndItsTwoEnds) {
    struct Case {
        int failures;
        int tests;
        double probability;
    };
    // Between the ends the rule is (3 * failures - 1) / (3 * tests + 1). With no failures it would
    // give -1/10 for 3 tests, which has no normal quantile, so the ends use 0.5^(1/n) and its
    // complement and stay strictly between 0 and 1. For a single test both ends give 0.5.
    const Case cases[] = {
        {1, 3, 0.2},                 // (3 - 1) / (9 + 1)
        {2, 5, 0.3125},              // 5 / 16
        {3, 3, 0.7937005259840998},  // all failed: 0.5^(1/3)
        {0, 3, 0.2062994740159002},  // none failed: 1 - 0.5^(1/3)
        {1, 1, 0.5},
        {0, 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failures << " of " << c.tests);
        ExpectRelative(HorizonFailureProbability(c.failures, c.tests), c.probability);
    }
}

TEST(EvaluateHorizonProbit, FitsTheProbitsOnLogLoad) {
    // The fields are load, tests, failures. All 4 of 4 failed at 220, so its probability is
    // 0.5^(1/4) = 0.841 and its quantile 0.998; 2 of 5 at 210 give 5/16 and a quantile of -0.489.
    const std::vector<Horizon> horizons = {{220, 4, 4}, {210, 5, 2}, {200, 4, 0}};
    std::vector<Caution> cautions;
    const HorizonProbit probit = EvaluateHorizonProbit(horizons, cautions);
    EXPECT_TRUE(cautions.empty());
    ASSERT_EQ(probit.points.size(), 3U);
    ExpectRelative(probit.points[0].quantile, 0.9981488825015566);
    ExpectRelative(probit.points[1].quantile, -0.4887764111146695);
    ASSERT_TRUE(probit.fit);
    ExpectRelative(probit.fit->slope, 48.031687010124614, 1e-10);
    ExpectRelative(probit.fit->intercept, -111.6872507826522, 1e-10);
    // SD is the load at which the line crosses quantile 0, a failure probability of one half:
    // 10^(111.687 / 48.032) = 211.49. TS is the ratio of the loads at 90 % and 10 % probability,
    // 10^(2 * 1.2816 / 48.032) = 1.131.
    ExpectRelative(probit.fit->SD, 211.48652364776862, 1e-10);
    ExpectRelative(probit.fit->TS, 1.1307452484544398, 1e-10);
}

TEST(EvaluatePearlString, MovesTheFailuresToTheMeanLoadAndRanksThem) {
    const std::vector<TestRecord> failures = {
        {300, 1e5, 1}, {300, 2e5, 1}, {400, 2e4, 1}, {400, 5e4, 1}, {350, 6e4, 1}};
    std::vector<Caution> cautions;
    const PearlStringEvaluation e = EvaluatePearlString(failures, 3, cautions);
    EXPECT_TRUE(cautions.empty());
    ASSERT_TRUE(e.line);
    ExpectRelative(e.line->k, 5.2121261381212, 1e-10);
    ExpectRelative(e.line->log10C, 18.05717029254485, 1e-10);
    // The mean load is the geometric mean over the failures, not over the levels, so 300 and 400
    // count twice and 350 once.
    ExpectRelative(e.meanSa, 347.1251714712537, 1e-10);
    ASSERT_EQ(e.points.size(), 5U);
    // Each life moves along the line to the mean load as N * (Sa / meanSa)^k, and the results are
    // then sorted. The first value comes from the third record: 2e4 * (400 / 347.125)^5.212 =
    // 41876. The last comes from the fourth, 5e4 at the same load.
    const double shifted[] = {41875.58103968, 46744.91729038, 62635.53022239, 93489.83458077,
                              104688.95259921};
    for (std::size_t i = 0; i < 5; ++i) {
        ExpectRelative(e.points[i].shiftedN, shifted[i], 1e-10);
        // Ranks start at 1 while the index starts at 0. Five points give 2/16, 5/16, 8/16, 11/16
        // and 14/16.
        ExpectRelative(e.points[i].probability, (3.0 * static_cast<double>(i + 1) - 1.0) / 16.0);
    }
    ASSERT_TRUE(e.scatter);
    ExpectRelative(e.scatter->slope, 4.841571117513799, 1e-10);
    ExpectRelative(e.scatter->TN, 3.3838797611200757, 1e-10);
    // The scatter in load follows from the scatter in life through the slope of the line: TS =
    // TN^(1/k) = 3.3839^(1/5.2121) = 1.2635.
    ExpectRelative(e.scatter->TS, 1.2634954937611163, 1e-10);
}

// The finite-life failures above the highest run-out level (220), the horizons at and below it;
// the failures at the horizons take no part in the finite-life line.
TEST(EvaluateDin50100, SplitsAtTheHighestRunOutAndMeetsAtTheKnee) {
    const DataTable table = {
        {300, 1e5, 1}, {300, 2e5, 1}, {400, 2e4, 1}, {400, 5e4, 1}, {350, 6e4, 1}, {220, 4e5, 1},
        {220, 9e5, 1}, {220, 2e6, 1}, {220, 1e7, 0}, {210, 3e6, 1}, {210, 5e6, 1}, {210, 1e7, 0},
        {210, 1e7, 0}, {210, 1e7, 0}, {200, 1e7, 0}, {200, 1e7, 0}, {200, 1e7, 0}, {200, 1e7, 0}};
    ASSERT_TRUE(HasHorizons(table));
    const Din50100Evaluation e = EvaluateDin50100(table);
    EXPECT_TRUE(e.cautions.empty());
    ASSERT_TRUE(e.highestRunoutSa);
    EXPECT_EQ(*e.highestRunoutSa, 220);
    EXPECT_EQ(e.finiteLife.failures, 5);
    EXPECT_EQ(e.finiteLife.levels, 3);
    ASSERT_TRUE(e.finiteLife.scatter);
    // The same five finite-life failures as in the pearl string test, so TN must be the same
    // figure; a failure at 220 or 210 slipping into the line would change it.
    ExpectRelative(e.finiteLife.scatter->TN, 3.3838797611200757, 1e-10);
    ASSERT_EQ(e.horizons.points.size(), 3U);
    // Horizons are ordered from the highest load down, so the first is 220 with 3 failures in 4
    // tests.
    EXPECT_EQ(e.horizons.points[0].failures, 3);
    ASSERT_TRUE(e.horizons.fit);
    ExpectRelative(e.horizons.fit->SD, 216.1052192663824, 1e-10);
    ExpectRelative(e.horizons.fit->TS, 1.2086551639041483, 1e-10);
    ASSERT_TRUE(e.ND);
    // The knee is the life on the finite-life line at SD: 10^(18.0572 - 5.2121 * log10(216.105)) =
    // 773750.
    ExpectRelative(*e.ND, 773749.6910748042, 1e-10);
}

// Joins tables.
DataTable Join(std::initializer_list<DataTable> parts) {
    // Records are appended as they are, without sorting or merging, because a repeated record
    // stands for another test and changes the counts.
    DataTable all;
    for (const DataTable& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Where a figure is not defined the evaluation gives none, and a caution names the reason.
TEST(EvaluateDin50100, LeavesOutWhatTheDataDoNotDefine) {
    // Failures with scatter at two finite-life levels, and two horizons with S_D between them.
    const DataTable finite = {{300, 1e5, 1}, {300, 2e5, 1}, {400, 2e4, 1}, {400, 5e4, 1}};
    // 3 of 4 failed at 200 and 1 of 3 at 190, giving 8/13 = 0.615 and 0.2. These lie on either
    // side of one half, which puts S_D between the loads.
    const DataTable horizons = {{200, 1e7, 0}, {200, 2e6, 1}, {200, 3e6, 1}, {200, 4e6, 1},
                                {190, 1e7, 0}, {190, 1e7, 0}, {190, 5e6, 1}};
    struct Case {
        const char* name;
        DataTable table;
        std::vector<std::string> codes;
        bool line;  // the finite-life line
        bool sd;    // the probit line of the horizons
    };
    // The codes are listed in the order the evaluation reports them. In the case of the larger
    // share at the lower horizon, 0 of 2 at 200 gives 0.293 but 2 of 3 at 190 gives 0.5, so the
    // probit line falls with load. For failures on one line, doubling the load divides the life by
    // 8, so k is 3 and the shifted lives coincide. In the last case 1 of 4 and 0 of 6 give 0.154
    // and 0.109, both under one half, so S_D lies above 200.
    const Case cases[] = {
        {"both parts defined", Join({finite, horizons}), {}, true, true},
        {"no run-out", finite, {"no_horizons"}, true, false},
        {"one horizon",
         Join({finite, {{200, 1e7, 0}, {200, 2e6, 1}}}),
         {"one_horizon"},
         true,
         false},
        {"every horizon test ran out",
         Join({finite, {{200, 1e7, 0}, {190, 1e7, 0}}}),
         {"horizons_one_outcome"},
         true,
         false},
        {"a larger share failed at the lower horizon",
         Join(
             {finite, {{200, 1e7, 0}, {200, 1e7, 0}, {190, 1e6, 1}, {190, 2e6, 1}, {190, 1e7, 0}}}),
         {"probit_slope", "likelihood_scatter_at_upper_bound"},
         true,
         false},
        // A single test at each horizon: every probability is 0.5, and the line places nothing.
        {"one test at each horizon",
         Join({finite, {{200, 1e7, 0}, {190, 1e6, 1}, {180, 1e7, 0}, {170, 1e6, 1}}}),
         {"probit_slope", "likelihood_no_mixed_level", "likelihood_scatter_at_upper_bound"},
         true,
         false},
        {"failures above the run-outs at one level",
         Join({{{300, 1e5, 1}, {300, 2e5, 1}}, horizons}),
         {"few_finite_levels"},
         false,
         true},
        {"lives rising with the load",
         Join({{{300, 1e5, 1}, {300, 2e5, 1}, {400, 3e5, 1}, {400, 5e5, 1}}, horizons}),
         {"finite_slope"},
         false,
         true},
        {"failures on one line",
         {{100, 1e6, 1},
          {100, 1e6, 1},
          {200, 125000, 1},
          {200, 125000, 1},
          {90, 1e7, 0},
          {90, 2e6, 1},
          {90, 3e6, 1},
          {90, 4e6, 1},
          {85.5, 1e7, 0},
          {85.5, 1e7, 0},
          {85.5, 5e6, 1}},
         {"no_life_scatter"},
         true,
         true},
        {"median strength above the horizons",
         Join({finite,
               {{200, 1e7, 0},
                {200, 1e7, 0},
                {200, 1e7, 0},
                {200, 2e6, 1},
                {190, 1e7, 0},
                {190, 1e7, 0},
                {190, 1e7, 0},
                {190, 1e7, 0},
                {190, 1e7, 0},
                {190, 1e7, 0}}}),
         {"sd_extrapolated", "likelihood_scatter_at_lower_bound"},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Din50100Evaluation e = EvaluateDin50100(c.table);
        EXPECT_EQ(Codes(e.cautions), c.codes);
        EXPECT_EQ(e.finiteLife.line.has_value(), c.line);
        EXPECT_EQ(e.horizons.fit.has_value(), c.sd);
        // The knee needs both lines, so losing either one must leave it empty.
        EXPECT_EQ(e.ND.has_value(), c.line && c.sd);
        if (!c.line) {
            EXPECT_FALSE(e.finiteLife.scatter);
        }
        for (const Caution& caution : e.cautions) EXPECT_FALSE(caution.sentence.empty());
    }
}

TEST(HasHorizons, AsksForTwoLevelsOfSeveralTestsAtOrBelowTheHighestRunOut) {
    struct Case {
        const char* name;
        DataTable table;
        bool horizons;
    };
    // Two levels with one test at the second are not enough, and failures above the highest
    // run-out do not count as a level, however many there are. EvaluateDin50100 itself also
    // accepts tables without horizons and answers with a caution.
    const Case cases[] = {
        {"two horizons of two tests",
         {{300, 1e5, 1}, {200, 1e7, 0}, {200, 2e6, 1}, {190, 1e7, 0}, {190, 1e7, 0}},
         true},
        {"no run-out", {{300, 1e5, 1}, {200, 2e6, 1}, {200, 3e6, 1}}, false},
        {"one horizon", {{300, 1e5, 1}, {200, 1e7, 0}, {200, 2e6, 1}, {250, 3e5, 1}}, false},
        {"a horizon of one test",
         {{300, 1e5, 1}, {200, 1e7, 0}, {200, 2e6, 1}, {190, 1e7, 0}},
         false},
        {"a failure above the run-outs makes no horizon",
         {{300, 1e5, 1}, {300, 2e5, 1}, {200, 1e7, 0}, {200, 2e6, 1}},
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasHorizons(c.table), c.horizons) << c.name;
}

// The shipped laminate data: run-outs at 270 and 280 make two horizons; the failures at 300, 340
// and 380 carry the finite-life line.
TEST(EvaluateDin50100, EvaluatesTheShippedLaminateData) {
    // The variable may be unset, and a std::string must not be built from a null pointer, so the
    // path then falls back to the working directory.
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    const LoadResult loaded =
        LoadTestData(std::string(root ? root : ".") + "/examples/laminate_panel.txt");
    ASSERT_TRUE(loaded);
    const Din50100Evaluation e = EvaluateDin50100(*loaded);
    // The probit line puts S_D below the lower horizon.
    EXPECT_EQ(Codes(e.cautions), std::vector<std::string>{"sd_extrapolated"});
    ASSERT_TRUE(e.highestRunoutSa);
    EXPECT_EQ(*e.highestRunoutSa, 280);
    ASSERT_EQ(e.horizons.points.size(), 2U);
    EXPECT_EQ(e.horizons.points[0].failures, 23);
    EXPECT_EQ(e.horizons.points[1].failures, 17);
    EXPECT_EQ(e.finiteLife.failures, 75);
    EXPECT_EQ(e.finiteLife.levels, 3);
    ASSERT_TRUE(e.finiteLife.line && e.finiteLife.scatter && e.horizons.fit && e.ND);
    ExpectRelative(e.finiteLife.line->k, 14.004535157832422, 1e-10);
    // More than half failed at both 270 and 280, so the crossing at one half falls outside the
    // tested loads, at 265.3.
    ExpectRelative(e.horizons.fit->SD, 265.31698687096036, 1e-10);
    ExpectRelative(e.horizons.fit->TS, 1.1165739712498268, 1e-10);
    ExpectRelative(e.finiteLife.scatter->TN, 2.9676947631723674, 1e-10);
    ExpectRelative(e.finiteLife.scatter->TS, 1.0807700550890185, 1e-10);
    ExpectRelative(*e.ND, 9816245.219075996, 1e-10);
    // The exact likelihood sees the 50 tests at the horizons, 10 of them run-outs.
    ASSERT_TRUE(e.likelihood);
    EXPECT_TRUE(e.likelihood->estimated);
    EXPECT_EQ(e.likelihood->tests, 50);
    // The 10 run-outs and the 23 + 17 failures at the two horizons add up to the 50 tests; the 75
    // finite-life failures are not among them.
    EXPECT_EQ(e.likelihood->survivals, 10);
    EXPECT_EQ(e.likelihood->levels, 2);
}

}  // namespace
}  // namespace sncurve
