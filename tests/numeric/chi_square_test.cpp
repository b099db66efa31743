/*
 * Checks ChiSquareUpperTail against reference values for 1 to 7 degrees of freedom, then at the
 * edge of its domain and for NaN.
 */
#include "numeric/chi_square.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sncurve {
namespace {

TEST(ChiSquareUpperTail, AgreesWithAnIndependentImplementationFromTheMiddleToTheFarTail) {
    // Reference values of an independent statistics package's chi-square distribution.
    struct Case {
        double x;
        int k;
        double p;
    };
    const Case cases[] = {
        {3.841458820694124, 1, 0.049999999999999975},
        {5.991464547107979, 2, 0.050000000000000072},
        {0.5, 3, 0.91889141165467592},
        {10.0, 4, 0.040427681994512805},
        {60.0, 5, 1.2154569777183041e-11},
        {200.0, 7, 1.1477812240142596e-39},
        {1e-3, 1, 0.97477287936996038},
        {30.0, 1, 4.3204630578274968e-08},
    };
    for (const Case& c : cases) {
        // The ratio makes the tolerance relative. An absolute 1e-13 would accept 0 for the tail of
        // 1.1e-39 at x = 200.
        EXPECT_NEAR(ChiSquareUpperTail(c.x, c.k) / c.p, 1.0, 1e-13) << c.x << " " << c.k;
    }
}

TEST(ChiSquareUpperTail, IsOneAtAndBelowZeroAndPassesNaNOn) {
    // At or below zero the whole distribution lies above x, so the tail is exactly 1.
    EXPECT_EQ(ChiSquareUpperTail(0.0, 3), 1.0);
    EXPECT_EQ(ChiSquareUpperTail(-1e-12, 1), 1.0);
    EXPECT_TRUE(std::isnan(ChiSquareUpperTail(std::nan(""), 2)));
}

}  // namespace
}  // namespace sncurve
