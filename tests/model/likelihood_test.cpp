#include "model/likelihood.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>

#include "model/weibull.hpp"

namespace sncurve {
namespace {

TEST(LogLikelihood, EmptyTableGivesZero) {
    const DataTable table = {{100, 1e6, 1}};
    EXPECT_EQ(LogLikelihood(DataTable{}, -2, 10, 4), 0.0);
    EXPECT_EQ(LogLikelihood(std::span(table).first(0), -2, 10, 4), 0.0);
}

TEST(LogLikelihood, MatchesAHandComputedSum) {
    // a1 = -2, a0 = 10: ETA = 1e6 at Sa = 100 and 1e4 at Sa = 1000; BETA = 2.
    const DataTable table = {
        {100, 1e6, 1},   // failure at z = 1: ln(2 / 1e6) - 1
        {100, 5e5, 0},   // run-out at z = 0.5: -0.25
        {1000, 3e4, 1},  // failure at z = 3: ln(3 * 2 / 1e4) - 9
        {1000, 1e4, 2},  // run-out at z = 1: -1
    };
    const long double ln10 = std::log(10.0L);
    const long double expected =
        (std::log(2.0L) - 6 * ln10 - 1) + (-0.25L) + (std::log(6.0L) - 4 * ln10 - 9) + (-1.0L);
    const double got = LogLikelihood(table, -2, 10, 2);
    const double exact = static_cast<double>(expected);
    EXPECT_NEAR(got, exact, 2 * (std::nextafter(exact, 0.0) - exact)) << got << " vs " << exact;
}

TEST(LogLikelihood, FlagCloseToOneIsAFailure) {
    // Sa = 100, N = 2e6 against ETA = 1e6 and BETA = 4: density and survival differ widely.
    const double pdfTerm = std::log(WeibullPdf(2e6, 1e6, 4));
    const double survivalTerm = std::log(1 - WeibullCdf(2e6, 1e6, 4));
    ASSERT_NE(pdfTerm, survivalTerm);
    struct Case {
        double flag;
        bool failure;
    };
    const Case cases[] = {
        {1.0, true},
        {std::nextafter(1.0, 0.0), true},
        {std::nextafter(1.0, 2.0), true},
        {1 + 1e-14, false},
        {1 - 1e-14, false},
        {0.0, false},
        {2.0, false},
        {-1.0, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        const TestRecord record = {100, 2e6, c.flag};
        EXPECT_EQ(IsFailure(record), c.failure) << "flag " << c.flag;
        const double got = LogLikelihood(DataTable{record}, -2, 10, 4);
        EXPECT_EQ(got, c.failure ? pdfTerm : survivalTerm) << "flag " << c.flag;
    }
}

TEST(LogLikelihood, FlooredFailureContributesLogOfTheFloor) {
    // z = 1e5 with BETA = 4: the density underflows to the floor, not to 0.
    const DataTable table = {{100, 1e11, 1}};
    EXPECT_EQ(LogLikelihood(table, -2, 10, 4), std::log(1e-15));
}

}  // namespace
}  // namespace sncurve
