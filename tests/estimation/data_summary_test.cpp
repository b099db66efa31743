#include "estimation/data_summary.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace sncurve {
namespace {

TEST(SummariseData, CountsLevelsAndMediansOfTheFailures) {
    // Level 200: failures 10, 30, 20 (median 20); level 100: failures 400 and
    // 100 (median 250) and a run-out that does not enter the median; level 150:
    // only a run-out (flag 2 counts as run-out too).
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
    EXPECT_EQ(s.levels[0].observedMedian, 20);
    EXPECT_EQ(s.levels[1].Sa, 150);
    EXPECT_EQ(s.levels[1].runouts, 1);
    EXPECT_TRUE(std::isnan(s.levels[1].observedMedian));
    EXPECT_EQ(s.levels[2].Sa, 100);
    EXPECT_EQ(s.levels[2].failures, 2);
    EXPECT_EQ(s.levels[2].runouts, 1);
    EXPECT_EQ(s.levels[2].observedMedian, 250);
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
