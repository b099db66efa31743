/*
 * Holds the normal quantile and upper tail to independent references: tabulated quantiles, the
 * standard library's erfc, and an asymptotic series where erfc underflows. The quantile is checked
 * forwards against the table and then by a round trip through erfc.
 */
#include "model/normal_distribution.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sncurve {
namespace {

TEST(NormalQuantile, HitsTabulatedQuantilesAndInvertsTheDistribution) {
    struct Case {
        double p, z;
    };
    const Case cases[] = {
        {0.5, 0.0},
        {0.95, 1.6448536269514722},
        {0.975, 1.959963984540054},
        {0.025, -1.959963984540054},
        {0.999, 3.090232306167813},
        {1e-10, -6.361340902404056},
    };
    for (const Case& c : cases) {
        // Absolute within |z| = 1, since a purely relative tolerance would demand an exact 0 at p
        // = 0.5.
        EXPECT_NEAR(NormalQuantile(c.p), c.z, 2e-15 * std::max(1.0, std::abs(c.z))) << c.p;
    }
    for (double p : {1e-300, 1e-20, 0.01, 0.3, 0.7, 0.99, 1.0 - 1e-12}) {
        const double z = NormalQuantile(p);
        // For p below 0.5 the lower tail is computed directly; as 1 minus the upper tail, 1e-20
        // would round to 0.
        const double back = p < 0.5 ? 0.5 * std::erfc(-z / std::sqrt(2.0))
                                    : 1.0 - 0.5 * std::erfc(z / std::sqrt(2.0));
        EXPECT_NEAR(back, p, 1e-13 * std::min(p, 1.0 - p) + 1e-16) << p;
    }
}

// Across the switch to the continued fraction and far beyond where erfc
// underflows, the tail and its hazard stay accurate and smooth.
TEST(NormalUpperTail, MatchesTheTailOnBothSidesOfTheSwitchAndFarOut) {
    for (double z : {-3.0, 0.0, 2.0, 7.999, 8.0, 8.001, 12.0}) {
        const double exact = std::log(0.5 * std::erfc(z / std::sqrt(2.0)));
        EXPECT_NEAR(NormalUpperTail(z).logSurvival, exact, 1e-13 * std::abs(exact) + 1e-15) << z;
        EXPECT_NEAR(NormalUpperTail(z).hazard,
                    NormalDensity(z) / (0.5 * std::erfc(z / std::sqrt(2.0))),
                    1e-12 * std::max(1.0, z))
            << z;
    }
    // Mills' ratio: Q(z) ~ phi(z) / z (1 - 1 / z^2 + 3 / z^4) for large z.
    const double z = 60.0;
    // The next term of the series, of size 15 / z^6, is about 3.2e-10 here, within the 1e-9
    // allowed.
    const double asymptotic = -0.5 * z * z - 0.5 * std::log(2.0 * std::numbers::pi) - std::log(z) +
                              std::log(1.0 - 1.0 / (z * z) + 3.0 / (z * z * z * z));
    EXPECT_NEAR(NormalUpperTail(z).logSurvival, asymptotic, 1e-9);
    // The hazard phi / Q expands to z + 1 / z - 2 / z^3, whose last term is about 9.3e-6 here.
    EXPECT_NEAR(NormalUpperTail(z).hazard, z + 1.0 / z, 1e-5);
}

}  // namespace
}  // namespace sncurve
