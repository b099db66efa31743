/*
 * Checks IncompleteBeta and its inverse against reference values, then runs each inverse result
 * forward again to recover p. The arguments lie on both sides of the mean a / (a + b) and include
 * both ends of the range.
 */
#include "numeric/incomplete_beta.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sncurve {
namespace {

// Reference values of SciPy 1.10 (scipy.special.betainc and betaincinv).
TEST(IncompleteBeta, MatchesReferenceValuesOnBothSidesOfTheMean) {
    struct Case {
        double x, a, b, expected;
    };
    const Case cases[] = {{0.3, 0.5, 4.5, 0.9188738111541594},
                          {0.9, 2.0, 3.0, 0.9963},
                          {0.01, 10.0, 0.5, 1.7700349655285743e-21},
                          {0.5, 200.0, 150.0, 0.003676648698200423},
                          {1e-5, 0.5, 0.5, 0.0020131718394753874},
                          {0.0, 2.0, 3.0, 0.0},
                          {1.0, 2.0, 3.0, 1.0}};
    for (const Case& c : cases) {
        // The tolerance is relative so that 1.77e-21 is really tested. At x = 0 the expected value
        // is 0 and so is the tolerance, which demands an exact 0.
        EXPECT_NEAR(IncompleteBeta(c.x, c.a, c.b), c.expected, 1e-12 * c.expected)
            << c.x << " " << c.a << " " << c.b;
    }
}

TEST(InverseIncompleteBeta, MatchesReferenceValuesAndInvertsTheFunction) {
    struct Case {
        double p, a, b, expected;
    };
    const Case cases[] = {{0.95, 1.0, 3.5, 0.5751093795080316},
                          {0.05, 2.5, 7.0, 0.07152999268253016},
                          {0.5, 0.5, 0.5, 0.5},
                          {0.999, 30.0, 2.0, 0.9985123138630576},
                          {1e-6, 3.0, 4.0, 0.003694265299405909}};
    for (const Case& c : cases) {
        const double x = InverseIncompleteBeta(c.p, c.a, c.b);
        EXPECT_NEAR(x, c.expected, 1e-13 * c.expected) << c.p << " " << c.a << " " << c.b;
        // Uses the computed x rather than the reference one, so the two functions must agree with
        // each other even at p = 1e-6.
        EXPECT_NEAR(IncompleteBeta(x, c.a, c.b), c.p, 1e-13 * c.p);
    }
}

}  // namespace
}  // namespace sncurve
