#include "model/cost.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "model/likelihood.hpp"

namespace sncurve {
namespace {

TEST(CostOfLogLikelihood, CapsMagnitudesAboveTheCapOnly) {
    const double above = std::nextafter(1e15, 2e15);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double LL;
        double cost;
    };
    const Case cases[] = {
        {-123.5, 123.5}, {0.25, -0.25},  {1e15, -1e15},    {-1e15, 1e15},
        {above, 1e15},   {-above, 1e15}, {-inf, kCostCap}, {inf, kCostCap},
    };
    for (const Case& c : cases) EXPECT_EQ(CostOfLogLikelihood(c.LL), c.cost) << c.LL;
}

TEST(CostOfLogLikelihood, EveryNaNGivesTheSameQuietNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::uint64_t expected = std::bit_cast<std::uint64_t>(nan);
    ASSERT_EQ(expected >> 63, 0u);
    for (const double LL : {nan, -nan, std::bit_cast<double>(0x7ff8000000000123ULL)}) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(CostOfLogLikelihood(LL)), expected) << LL;
    }
}

TEST(Cost, IsTheNegativeLogLikelihoodOfTheParameters) {
    const DataTable table = {{100, 1e6, 1}, {100, 5e5, 0}, {1000, 3e4, 1}};
    const ParamVector p = {99.0, -2.0, 10.0, 2.0};
    EXPECT_EQ(Cost(table, p), -LogLikelihood(table, -2, 10, 2));
    // Only the records viewed count.
    const std::span<const TestRecord> firstTwo = std::span(table).first(2);
    EXPECT_EQ(Cost(firstTwo, p), -LogLikelihood(firstTwo, -2, 10, 2));
}

TEST(Cost, RunOutFarBeyondItsScaleHitsTheCap) {
    // The run-out at z = 1e3 has survival exactly 0, whatever the failure beside it.
    const DataTable table = {{100, 1e6, 1}, {100, 1e9, 0}};
    const ParamVector p = {0.0, -2.0, 10.0, 4.0};
    EXPECT_EQ(Cost(table, p), 1e15);
    const std::span<const TestRecord> failureOnly = std::span(table).first(1);
    EXPECT_EQ(Cost(failureOnly, p), -LogLikelihood(failureOnly, -2, 10, 4));
}

TEST(Cost, OverflowingDensityGivesNaNNotTheCap) {
    // BETA = 50 with z at its bound 1e15: z^49 overflows and the density is NaN.
    const DataTable table = {{100, 1e6, 1}, {100, 1e22, 1}};
    const ParamVector p = {0.0, -2.0, 10.0, 50.0};
    EXPECT_TRUE(std::isnan(Cost(table, p)));
}

}  // namespace
}  // namespace sncurve
