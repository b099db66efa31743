/*
 * Checks NoncentralTCdf against reference values with t and delta of either sign, and
 * NoncentralTQuantile by feeding its result back into the distribution. A zero delta must reduce
 * to Student's t.
 */
#include "numeric/noncentral_t.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sncurve {
namespace {

// Reference values of SciPy 1.10 (scipy.stats.nct.cdf).
TEST(NoncentralT, DistributionMatchesReferenceValuesOnBothSides) {
    struct Case {
        double t, df, delta, expected;
    };
    const Case cases[] = {
        {2.0, 9.0, 1.0, 0.8041440182555903},   {4.0, 9.0, 4.0528, 0.4475391224570138},
        {-1.0, 5.0, 0.5, 0.08244409105672335}, {10.0, 3.0, 6.0, 0.7754207173565629},
        {0.5, 30.0, -2.0, 0.9936261645726183}, {3.0, 200.0, 2.5, 0.6881976838499199},
        {12.0, 4.0, 8.5, 0.7295451931431436}};
    for (const Case& c : cases) {
        EXPECT_NEAR(NoncentralTCdf(c.t, c.df, c.delta), c.expected, 1e-12)
            << c.t << " " << c.df << " " << c.delta;
    }
}

TEST(NoncentralT, QuantileInvertsTheDistribution) {
    for (const double delta : {-1.5, 0.0, 4.0528, 12.0}) {
        for (const double p : {0.05, 0.5, 0.75, 0.95}) {
            // Only the round trip is tested, so this relies on the reference test above for the
            // distribution itself. Delta covers negative, zero and large positive shifts at 9
            // degrees of freedom.
            const double t = NoncentralTQuantile(p, 9.0, delta);
            EXPECT_NEAR(NoncentralTCdf(t, 9.0, delta), p, 1e-13) << delta << " " << p;
        }
    }
}

TEST(NoncentralT, WithoutNoncentralityIsStudentsT) {
    // Student's t with 1 degree of freedom is the Cauchy distribution: 1/2 + atan(t) / pi.
    for (const double t : {-3.0, -0.2, 0.7, 25.0}) {
        // For t = -0.2 the closed form gives 0.5 - 0.0628, about 0.437.
        EXPECT_NEAR(NoncentralTCdf(t, 1.0, 0.0), 0.5 + std::atan(t) / 3.141592653589793, 1e-14);
    }
}

}  // namespace
}  // namespace sncurve
