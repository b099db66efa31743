/*
 * Checks that Round goes to the nearest integer with halves away from zero, including values near
 * the int limits.
 */
#include "numeric/round.hpp"

#include <gtest/gtest.h>

namespace sncurve {
namespace {

TEST(Round, HalvesGoAwayFromZero) {
    struct Case {
        double x;
        int expected;
    };
    // Truncating x + 0.5 would turn -2.5 into -2, so negative halves are listed separately from
    // positive ones.
    const Case cases[] = {{2.5, 3},
                          {-2.5, -3},
                          {2.49, 2},
                          {-0.5, -1},
                          {-0.4, 0},
                          {-0.0, 0},
                          {0.0, 0},
                          {0.49999, 0},
                          {7.0, 7},
                          {-7.0, -7},
                          {-3.6, -4},
                          {1e9, 1000000000},
                          {-2147483647.0, -2147483647}};
    for (const Case& c : cases) EXPECT_EQ(Round(c.x), c.expected) << c.x;
}

}  // namespace
}  // namespace sncurve
