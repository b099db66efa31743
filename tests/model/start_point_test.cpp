/*
 * Checks that LeastSquaresStart fits log10 N against log10 Sa and hands the line over twice: as
 * the returned slope and intercept, and in slots 1 and 2 of the caller's vector. Slot 3 becomes
 * 4.0 whatever the data, and slot 0 is left as it was. The cases cover an exact fit, scattered
 * points, changed flags and a single record.
 */
#include "model/start_point.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sncurve {
namespace {

TEST(LeastSquaresStart, TwoRecordsGiveTheExactLine) {
    // X^T X = [[2, 5], [5, 13]] with determinant 1: every step is exact.
    const DataTable table = {{100, 1e6, 1}, {1000, 1e4, 1}};
    // The -7 filler shows which slots are written: slot 0 must still hold it afterwards. The
    // records become the points (2, 6) and (3, 4), hence slope -2 and intercept 10.
    ParamVector start(4, -7.0);
    const LeastSquaresLine line = LeastSquaresStart(table, start);
    EXPECT_EQ(start[0], -7.0);
    EXPECT_EQ(start[1], -2.0);
    EXPECT_EQ(start[2], 10.0);
    EXPECT_EQ(start[3], 4.0);
    EXPECT_EQ(line.slope, -2.0);
    EXPECT_EQ(line.intercept, 10.0);
}

TEST(LeastSquaresStart, FitsTheLineWhateverTheFlags) {
    struct Case {
        const char* name;
        DataTable records;
        double slope;
        double intercept;
    };
    const Case cases[] = {
        // log10 N = 12 - 3 log10 Sa through all three points.
        {"collinear, failures", {{10, 1e9, 1}, {100, 1e6, 1}, {1000, 1e3, 1}}, -3, 12},
        {"collinear, mixed flags", {{10, 1e9, 0}, {100, 1e6, 1}, {1000, 1e3, 2}}, -3, 12},
        // (1, 1), (2, 3), (3, 2): the regression line y = 1 + 0.5 x.
        {"scattered", {{10, 10, 0}, {100, 1000, 1}, {1000, 100, 0}}, 0.5, 1},
    };
    for (const Case& c : cases) {
        ParamVector start(4, 0.0);
        const LeastSquaresLine line = LeastSquaresStart(c.records, start);
        EXPECT_NEAR(line.slope, c.slope, 1e-12) << c.name;
        EXPECT_NEAR(line.intercept, c.intercept, 1e-12) << c.name;
        EXPECT_EQ(start[1], line.slope) << c.name;
        EXPECT_EQ(start[2], line.intercept) << c.name;
        EXPECT_EQ(start[3], 4.0) << c.name;
    }
}

TEST(LeastSquaresStart, FlagsDoNotChangeABit) {
    DataTable records = {{310, 2.1e5, 1}, {280, 7.7e5, 0}, {250, 1.9e6, 1}, {265, 9.5e5, 2}};
    ParamVector first(4, 0.0);
    LeastSquaresStart(records, first);
    // Turns the flags 1, 0, 1, 2 into 0, 1, 0, 1, so every record changes its flag while Sa and N
    // stay the same.
    for (TestRecord& r : records) r.flag = r.flag == 1 ? 0 : 1;
    ParamVector second(4, 0.0);
    LeastSquaresStart(records, second);
    EXPECT_EQ(first, second);
}

TEST(LeastSquaresStart, SingleRecordGoesThroughTheDeterminantGuard) {
    // X^T X = [[1, 2], [2, 4]] is singular; with det = 1e-30 the coefficients cancel to 0.
    ParamVector start(4, -7.0);
    // With X^T y = (6, 12) the numerators are 4 * 6 - 2 * 12 and -2 * 6 + 1 * 12, both exactly 0,
    // so dividing by 1e-30 leaves 0.
    const LeastSquaresLine line = LeastSquaresStart(DataTable{{100, 1e6, 1}}, start);
    EXPECT_EQ(line.slope, 0.0);
    EXPECT_EQ(line.intercept, 0.0);
    EXPECT_EQ(start[3], 4.0);
}

}  // namespace
}  // namespace sncurve
