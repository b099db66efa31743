#include "estimation/data_summary.hpp"

#include <gtest/gtest.h>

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

TEST(CheckPositiveRecords, NamesTheFirstRecordOffTheLogScale) {
    EXPECT_EQ(CheckPositiveRecords(DataTable{{100, 1e5, 1}, {90, 2e5, 0}}), "");
    const std::string message =
        CheckPositiveRecords(DataTable{{100, 1e5, 1}, {90, 0, 1}, {-5, 1, 1}});
    EXPECT_NE(message.find("record 2"), std::string::npos) << message;
}

}  // namespace
}  // namespace sncurve
