#include "documents/run_details.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inference/run_analysis.hpp"
#include "tests/support/report_fixtures.hpp"

namespace sncurve {
namespace {

// The contents of a result file whose ten repetitions hold these points at these costs.
SearchOutcome RunOf(const std::vector<ParamVector>& points, const std::vector<double>& costs) {
    SearchOutcome c;
    c.best = 1;
    for (std::size_t r = 1; r <= 10; ++r) {
        c.results.repBestPoint[r] = points[(r - 1) % points.size()];
        c.results.repBestCost[r] = costs[(r - 1) % costs.size()];
    }
    return c;
}

// The details of a run without a design analysis.
std::string Details(const DataTable& table, const SearchOutcome& run,
                    const std::vector<double>& probabilities = {0.1, 0.5, 0.9}) {
    const auto analysis = AnalyseRun(table, run);
    EXPECT_TRUE(analysis);
    return analysis ? FormatDetails(*analysis, nullptr, {std::nullopt, probabilities, {}}) : "";
}

void ExpectContains(const std::string& text, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        EXPECT_NE(text.find(part), std::string::npos) << "missing: " << part << "\nin:\n" << text;
    }
}

// On BETA's bound, the details say what that does to the other figures: their standard errors
// hold BETA fixed, and the free maximum lies outside the bounds.
TEST(FormatDetails, SaysWhatAShapeOnItsBoundMeans) {
    const SearchOutcome run = RunOf({{0, -2.0, 8.0, 4.0}}, {100.0});
    const std::string text = Details(testing::kWideScatter, run);
    // The caution itself stands apart, for both programs to print at the top.
    const std::vector<Caution> cautions = AnalyseRun(testing::kWideScatter, run)->cautions;
    const auto onBound = std::find_if(cautions.begin(), cautions.end(), [](const Caution& c) {
        return std::string(c.code) == "on_bound";
    });
    ASSERT_NE(onBound, cautions.end());
    EXPECT_EQ(onBound->sentence.rfind("BETA = 0.500001 lies on its lower bound", 0), 0u);
    ExpectContains(text, {
                             "BETA is held on its bound: the standard errors of a1 and a0 are "
                             "computed with\n    it fixed",
                             "The likelihood still rises beyond the bound of BETA: its maximum "
                             "over all BETA\n    lies below 0.500001",
                             "0.500001   on its lower bound: no standard error\n",
                         });
}

// Four tests at two close stresses: the slope's Wald interval reaches positive slopes, BETA's
// (on the log scale) stays positive but reaches below its bound; both are flagged.
TEST(FormatDetails, FlagsIntervalsThatLeaveTheBounds) {
    const DataTable table = {{120, 1e5, 1}, {120, 2e6, 1}, {100, 3e5, 1}, {100, 4e6, 1}};
    const std::string text = Details(table, RunOf({{0, -4.0, 14.0, 0.9}}, {100.0}));
    ExpectContains(text, {
                             "The Wald interval of a1 reaches above its upper bound -0.01",
                             "The Wald interval of BETA reaches below its lower bound 0.500001",
                         });
}

// A repetition stuck on two bounds has a cost unlike any other: the spread leaves it out and
// says so.
TEST(FormatDetails, LeavesRepetitionsStuckOnTheBoundsOutOfTheSpread) {
    const std::string text =
        Details(testing::kWideScatter,
                RunOf({{0, -2.0, 8.0, 4.0}, {0, -50.0, 1000.0, 6.4}, {0, -2.1, 8.1, 4.0}},
                      {100, 3971, 101}));
    ExpectContains(text, {
                             "costs of the 7 repetitions inside the bounds: 100 to 101, spread 1\n",
                             "3 stuck where two or more parameters reach their bounds, left out "
                             "of the spread",
                             "6.4   stuck on bounds\n",
                         });
}

// Without a design analysis: four significant digits for every N and Sa, the lives in exponent
// form; the observed median counts the run-outs; the quantile headings say what p is.
TEST(FormatDetails, ShowsLevelsAndQuantilesPlainly) {
    const DataTable table = {{112.39, 1.37e6, 1},   {112.39, 1e7, 0}, {112.39, 1e7, 0},
                             {112.39, 1e7, 0},      {112.39, 1e7, 0}, {150.0, 2e5, 1},
                             {150.0, 3.123456e5, 1}};
    const std::string text = Details(table, RunOf({{0, -4.0, 14.0, 3.0}}, {100.0}), {0.1, 0.5});
    ExpectContains(text, {
                             "       112.4       5         1         4        > 1.000e+07",
                             "       150.0       2         2         0          2.562e+05",
                             "10 % (survival 90 %)  50 % (survival 50 %)\n",
                             "  AIC ",
                         });
    EXPECT_EQ(text.find("1.370e+06"), std::string::npos) << "the median of the failures alone";
    EXPECT_EQ(text.find("112.39"), std::string::npos);
}

}  // namespace
}  // namespace sncurve
