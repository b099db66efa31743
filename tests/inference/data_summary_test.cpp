#include "inference/data_summary.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "model/censored_sample.hpp"

namespace sncurve {
namespace {

TEST(SummariseData, CountsLevelsInOrderOfDecreasingStress) {
    // Level 200: three failures; level 150: one run-out (a flag of 2 is a run-out too); level
    // 100: two failures and a run-out.
    const DataTable table = {{200, 10, 1},   {100, 400, 1}, {200, 30, 1}, {150, 5000, 2},
                             {100, 5000, 0}, {200, 20, 1},  {100, 100, 1}};
    const DataSummary s = SummariseData(table);
    EXPECT_EQ(s.failures, 5);
    EXPECT_EQ(s.runouts, 2);
    EXPECT_EQ(s.minSa, 100);
    EXPECT_EQ(s.maxN, 5000);
    ASSERT_EQ(s.levels.size(), 3U);
    EXPECT_EQ(s.levels[0].Sa, 200);
    EXPECT_EQ(s.levels[0].tests, 3);
    EXPECT_EQ(s.levels[1].Sa, 150);
    EXPECT_EQ(s.levels[1].runouts, 1);
    EXPECT_EQ(s.levels[2].Sa, 100);
    EXPECT_EQ(s.levels[2].failures, 2);
    EXPECT_EQ(s.levels[2].runouts, 1);
}

// 249.99999999999997 and 250 differ in their last bit and have one log10: the model cannot tell
// them apart, and the summary counts them as one level, as the design analysis does.
TEST(SummariseData, AmplitudesTheModelCannotTellApartAreOneLevel) {
    const DataTable table = {
        {249.99999999999997, 1e5, 1}, {200, 1e6, 0}, {250, 3e5, 1}, {250, 2e5, 1}};
    ASSERT_NE(table[0].Sa, table[2].Sa);
    const DataSummary s = SummariseData(table);
    ASSERT_EQ(s.levels.size(), 2U);
    EXPECT_EQ(s.levels.size(), DistinctStressLevels(ToCensoredSample(table)).size());
    EXPECT_EQ(s.levels[0].Sa, 250);
    EXPECT_EQ(s.levels[0].tests, 3);
    EXPECT_EQ(s.levels[0].observedMedian, 2e5);
    EXPECT_EQ(s.minSa, 200);
}

// The median of a level counts each run-out as a life at least as long as its N (Kaplan-Meier):
// run-outs that end the tests at a level push the median up, or beyond the tests altogether.
TEST(SummariseData, TheMedianOfALevelCountsItsRunOuts) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> tests;  // N, flag
        double median;
        bool beyond;
    };
    const Case cases[] = {
        {"odd, no run-outs", {{30, 1}, {10, 1}, {20, 1}}, 20, false},
        {"even, no run-outs", {{400, 1}, {100, 1}}, 250, false},
        {"run-out above the failures", {{400, 1}, {100, 1}, {5000, 0}}, 400, false},
        {"run-outs between failures",
         {{10, 1}, {15, 1}, {20, 0}, {40, 1}, {50, 1}, {60, 1}},
         40,
         false},
        {"half at a failure, then a failure", {{50, 0}, {60, 0}, {100, 1}, {200, 1}}, 150, false},
        {"a run-out as long as a failure", {{100, 0}, {100, 1}, {200, 1}, {300, 1}}, 200, false},
        {"1 failure, 4 run-outs", {{1.37e6, 1}, {1e7, 0}, {1e7, 0}, {1e7, 0}, {1e7, 0}}, 1e7, true},
        {"half failed, half ran out", {{1e5, 1}, {2e5, 1}, {1e7, 0}, {1e7, 0}}, 2e5, true},
        {"only run-outs", {{5e6, 0}, {1e7, 0}}, 1e7, true},
    };
    for (const Case& c : cases) {
        DataTable table;
        for (const auto& [N, flag] : c.tests) table.push_back({100, N, flag});
        const DataSummary s = SummariseData(table);
        ASSERT_EQ(s.levels.size(), 1U);
        EXPECT_EQ(s.levels[0].observedMedian, c.median) << c.name;
        EXPECT_EQ(s.levels[0].medianBeyond, c.beyond) << c.name;
    }
}

// One sort instead of a pass over the table per level: 200,000 levels took over a minute when
// the summary grew with the square of the levels.
TEST(SummariseData, TakesLittleTimeForManyDistinctLevels) {
    constexpr int kLevels = 200000;
    DataTable table;
    for (int i = 0; i < kLevels; ++i) {
        // Levels in a scrambled order, a run-out at every third.
        const int k = (i * 7919) % kLevels;
        table.push_back({100.0 + 1e-3 * k, 1e5 + k, k % 3 == 0 ? 0.0 : 1.0});
    }
    const auto start = std::chrono::steady_clock::now();
    const DataSummary s = SummariseData(table);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    ASSERT_EQ(s.levels.size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(s.levels.front().Sa, 100.0 + 1e-3 * (kLevels - 1));
    EXPECT_EQ(s.levels.back().Sa, 100.0);
    EXPECT_EQ(s.failures, kLevels - (kLevels + 2) / 3);
    EXPECT_EQ(s.levels.back().failures + s.levels.back().runouts, 1);
}

TEST(CheckPositiveRecords, NamesTheFirstRecordOffTheLogScale) {
    EXPECT_EQ(CheckPositiveRecords(DataTable{{100, 1e5, 1}, {90, 2e5, 0}}), "");
    const std::string message =
        CheckPositiveRecords(DataTable{{100, 1e5, 1}, {90, 0, 1}, {-5, 1, 1}});
    EXPECT_NE(message.find("record 2"), std::string::npos) << message;
}

}  // namespace
}  // namespace sncurve
