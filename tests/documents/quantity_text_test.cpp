#include "documents/quantity_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sncurve {
namespace {

// Probabilities read with the digits they need: never 100 % or 0 % of a share that is neither,
// and the shares of the examples as ever.
TEST(QuantityText, ProbabilitiesKeepTheDigitsTheyNeed) {
    struct Case {
        double share;
        const char* percent;
        const char* complement;
        const char* quantile;
    };
    const Case cases[] = {
        {0.1, "10 %", "90 %", "N_10"},
        {0.95, "95 %", "5 %", "N_95"},
        {0.5, "50 %", "50 %", "N_50"},
        {0.9995, "99.95 %", "0.05 %", "N_99.95"},
        {0.9999999, "99.99999 %", "1e-05 %", "N_99.99999"},
        {0.999999999, "99.9999999 %", "1e-07 %", "N_99.9999999"},
        {1e-300, "1e-298 %", "all but 1e-298 %", "N_1e-298"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(PercentText(c.share), c.percent);
        EXPECT_EQ(ComplementPercentText(c.share), c.complement);
        EXPECT_EQ(QuantileName(c.share), c.quantile);
    }
}

// A constant C that overflows or underflows a double is written as a power of ten; never inf or
// nan.
TEST(QuantityText, ConstantsBeyondADoubleArePowersOfTen) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ConstantText(1.239e5, std::log10(1.239e5)), "1.239e+05");
    EXPECT_EQ(ConstantText(inf, 352.4123), "10^352.412");
    EXPECT_EQ(ConstantText(0.0, -400.5), "10^-400.500");
    EXPECT_EQ(ConstantText(nan, nan), "-");
}

}  // namespace
}  // namespace sncurve
