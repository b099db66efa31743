#include "numeric/least_squares.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sncurve {
namespace {

TEST(FitLine, FitsExactAndScatteredPoints) {
    struct Case {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        double slope;
        double intercept;
    };
    const Case cases[] = {
        // X^T X = [[2, 5], [5, 13]] with determinant 1: every step is exact.
        {"two points", {2, 3}, {6, 4}, -2, 10},
        {"collinear", {1, 2, 3}, {9, 6, 3}, -3, 12},
        // (1, 1), (2, 3), (3, 2): the regression line y = 1 + 0.5 x.
        {"scattered", {1, 2, 3}, {1, 3, 2}, 0.5, 1},
        // X^T X = [[1, 2], [2, 4]] is singular; with det = 1e-30 the coefficients cancel to 0.
        {"one point", {2}, {6}, 0, 0},
    };
    for (const Case& c : cases) {
        const LeastSquaresLine line = FitLine(c.x, c.y);
        EXPECT_NEAR(line.slope, c.slope, 1e-12) << c.name;
        EXPECT_NEAR(line.intercept, c.intercept, 1e-12) << c.name;
    }
    const LeastSquaresLine exact = FitLine(std::vector<double>{2, 3}, std::vector<double>{6, 4});
    EXPECT_EQ(exact.slope, -2.0);
    EXPECT_EQ(exact.intercept, 10.0);
}

}  // namespace
}  // namespace sncurve
