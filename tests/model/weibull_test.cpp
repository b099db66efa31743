#include "model/weibull.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace sncurve {
namespace {

TEST(Weibull, DensityAndDistributionAtTheScale) {
    // z = 1: f = (BETA / ETA) e^-1 and F = 1 - e^-1 for any shape.
    EXPECT_DOUBLE_EQ(WeibullPdf(2e5, 2e5, 3.0), 3.0 / 2e5 * std::exp(-1.0));
    EXPECT_DOUBLE_EQ(WeibullCdf(2e5, 2e5, 3.0), 1 - std::exp(-1.0));
    // z = 2, BETA = 2: f = 2 (2 / ETA) e^-4 and F = 1 - e^-4.
    EXPECT_DOUBLE_EQ(WeibullPdf(2e3, 1e3, 2.0), 4e-3 * std::exp(-4.0));
    EXPECT_DOUBLE_EQ(WeibullCdf(2e3, 1e3, 2.0), 1 - std::exp(-4.0));
}

TEST(Weibull, ShapeOneIsTheExponential) {
    for (double N : {0.0, 10.0, 500.0, 1e3, 7.5e3}) {
        const double z = std::fmax(N / 1e3, 1e-15);
        EXPECT_DOUBLE_EQ(WeibullPdf(N, 1e3, 1.0), std::exp(-z) / 1e3) << N;
        EXPECT_DOUBLE_EQ(WeibullCdf(N, 1e3, 1.0), 1 - std::exp(-z)) << N;
    }
}

// Both functions bit for bit as grouped, at normalised life z (already bounded):
// a reordered product or z^BETA taken as z^(BETA - 1) * z moves the last bits.
void ExpectAsWritten(double N, double ETA, double BETA, double z, const char* name) {
    const double pdf = (std::pow(z, BETA - 1) * (BETA / ETA)) * std::exp(-std::pow(z, BETA));
    EXPECT_EQ(WeibullPdf(N, ETA, BETA), pdf < 1e-15 ? 1e-15 : pdf)
        << name << " N=" << N << " BETA=" << BETA;
    EXPECT_EQ(WeibullCdf(N, ETA, BETA), 1 - std::exp(-std::pow(z, BETA)))
        << name << " N=" << N << " BETA=" << BETA;
}

TEST(Weibull, EvaluatesInTheGivenOrder) {
    // On this grid each of the two reorderings changes at least one value.
    const double ETA = 6.1e5;
    for (double N : {1.3e5, 2.7e5, 4.1e5, 8.9e5, 1.7e6}) {
        for (double BETA : {1.7, 2.3, 3.9, 4.6}) ExpectAsWritten(N, ETA, BETA, N / ETA, "grid");
    }
}

TEST(Weibull, NormalisedLifeIsBounded) {
    // Shapes far from 1 make the bounded and the unbounded z give different values.
    struct Case {
        const char* name;
        double N;
        double ETA;
        double BETA;
        double z;  // the normalised life the functions must use
    };
    const Case cases[] = {
        {"N = 0", 0.0, 1.0, 0.5, 1e-15},
        {"negative N", -5.0, 1.0, 0.5, 1e-15},
        {"tiny z", 1e-20, 1.0, 0.5, 1e-15},
        {"huge z", 1e20, 1.0, 0.01, 1e15},
        {"ETA overflowed", 3.0, std::numeric_limits<double>::infinity(), 0.5, 1e-15},
    };
    for (const Case& c : cases) ExpectAsWritten(c.N, c.ETA, c.BETA, c.z, c.name);
}

TEST(Weibull, DensityIsFlooredButNaNPassesThrough) {
    // z = 1e5, BETA = 4: exp(-1e20) is 0, so the density is the floor.
    EXPECT_EQ(WeibullPdf(1e5 * 1e3, 1e3, 4.0), 1e-15);
    // BETA = 50 at z = 1e15: z^49 overflows, times a zero exponential is NaN.
    EXPECT_TRUE(std::isnan(WeibullPdf(1e22, 1e6, 50.0)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(WeibullPdf(nan, 1e3, 4.0)));
    EXPECT_TRUE(std::isnan(WeibullCdf(nan, 1e3, 4.0)));
}

TEST(ExpOfMinus, ThresholdIsWhereExpFirstGivesPlusZero) {
    const double below = std::nextafter(kExpZeroFrom, 0.0);
    EXPECT_EQ(std::exp(-below), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(std::exp(-kExpZeroFrom)), 0U);  // +0, not -0
}

TEST(ExpOfMinus, GivesExpsDoubleForEveryArgument) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> xs = {0.0,   -0.0,  1.0, 700.0, 745.0,
                              746.0, 1e300, inf, -inf,  std::numeric_limits<double>::quiet_NaN()};
    // A run of consecutive doubles on either side of the threshold.
    double x = kExpZeroFrom;
    for (int k = 0; k < 2000; ++k) x = std::nextafter(x, 0.0);
    for (int k = 0; k < 4000; ++k, x = std::nextafter(x, inf)) xs.push_back(x);
    // Past it, up to the largest double, spread on a log scale.
    std::mt19937_64 engine(20240611);
    std::uniform_real_distribution<double> exponent(std::log(700.0), std::log(1.7e308));
    for (int k = 0; k < 20000; ++k) xs.push_back(std::exp(exponent(engine)));
    int skipped = 0;
    for (const double v : xs) {
        const double expected = std::exp(-v);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(ExpOfMinus(v))) << v;
            continue;
        }
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ExpOfMinus(v)),
                  std::bit_cast<std::uint64_t>(expected))
            << v;
        skipped += v >= kExpZeroFrom;
    }
    EXPECT_GT(skipped, 10000);
}

}  // namespace
}  // namespace sncurve
