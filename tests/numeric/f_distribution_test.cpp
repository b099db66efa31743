/*
 * Checks FQuantile against reference values and a closed form, and feeds each reference quantile
 * back through FUpperTail, which must return the probability left above it.
 */
#include "numeric/f_distribution.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sncurve {
namespace {

// Reference values of SciPy 1.10 (scipy.stats.f.ppf).
TEST(FDistribution, QuantilesMatchReferenceValuesAndTheUpperTail) {
    struct Case {
        double p, d1, d2, expected;
    };
    const Case cases[] = {
        {0.95, 2.0, 7.0, 4.73741412777588},    {0.95, 2.0, 3.0, 9.552094495921155},
        {0.95, 3.0, 10.0, 3.7082648190468435}, {0.99, 1.0, 1.0, 4052.1806954768217},
        {0.95, 5.0, 120.0, 2.289851283143583}, {0.5, 4.0, 6.0, 0.9419132654862231}};
    for (const Case& c : cases) {
        const double f = FQuantile(c.p, c.d1, c.d2);
        EXPECT_NEAR(f, c.expected, 1e-12 * c.expected) << c.p << " " << c.d1 << " " << c.d2;
        // The quantile takes the lower probability and the tail gives the upper one, so p = 0.95
        // must come back as 0.05.
        EXPECT_NEAR(FUpperTail(f, c.d1, c.d2), 1.0 - c.p, 1e-12);
    }
}

TEST(FDistribution, TwoNumeratorDegreesFollowTheClosedForm) {
    // F(p; 2, d2) = d2 / 2 ((1 - p)^(-2 / d2) - 1).
    for (double d2 : {1.0, 4.0, 17.0, 250.0}) {
        // 0.05 is 1 - p. For d2 = 4 this gives 2 * (0.05^-0.5 - 1), about 6.944.
        const double closed = 0.5 * d2 * (std::pow(0.05, -2.0 / d2) - 1.0);
        EXPECT_NEAR(FQuantile(0.95, 2.0, d2), closed, 1e-13 * closed) << d2;
    }
}

}  // namespace
}  // namespace sncurve
