#include "model/quantile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sncurve {
namespace {

double Eta(const Parameters& p, double Sa) {
    return std::pow(10.0, p[kA0] + p[kA1] * std::log10(Sa));
}

TEST(QuantileLife, CharacteristicLifeAndMedianHitTheirClosedForms) {
    const double pEta = 1.0 - std::exp(-1.0);  // -ln(1 - p) = 1: N_p = ETA for any BETA
    const Parameters params[] = {{-5.96, 16.65, 2.21}, {-3.15, 9.21, 4.61}, {-0.5, 3.0, 0.6}};
    for (const Parameters& p : params) {
        for (double Sa : {10.0, 85.2, 145.9, 1000.0}) {
            EXPECT_NEAR(QuantileLife(p, Sa, pEta), Eta(p, Sa), 1e-14 * Eta(p, Sa)) << Sa;
        }
    }
    const Parameters exponential = {-4.0, 15.0, 1.0};
    for (double Sa : {100.0, 250.0}) {
        const double expected = Eta(exponential, Sa) * std::numbers::ln2;
        EXPECT_NEAR(QuantileLife(exponential, Sa, 0.5), expected, 1e-14 * expected) << Sa;
    }
}

TEST(QuantileLife, ScatterRatioIsTheRatioOfTheNinetyAndTenPercentLives) {
    for (double BETA : {0.500001, 1.0, 2.210483, 4.611678}) {
        const Parameters p = {-3.0, 10.0, BETA};
        const double ratio = QuantileLife(p, 120.0, 0.9) / QuantileLife(p, 120.0, 0.1);
        EXPECT_NEAR(ScatterRatio(BETA), ratio, 1e-12 * ratio) << BETA;
    }
    EXPECT_NEAR(ScatterRatio(1.0), std::numbers::ln10 / -std::log(0.9), 1e-12);
}

}  // namespace
}  // namespace sncurve
