/*
 * Pins down which strings count as decimal numbers and how a double is written as text. The
 * recogniser and the parser get the same strings, so the two have to agree on what a number is,
 * and the C library's strtod supplies the reference value in both directions.
 */
#include "base/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace sncurve {
namespace {

TEST(NumberText, DecimalNumbersOnly) {
    for (const char* decimal : {"0", "-0", "+7", "1.5", "1.", ".5", "-.5e-3", "2E+06", "1e400",
                                "00012", "0.000000000000000000001"}) {
        EXPECT_TRUE(IsDecimalNumber(decimal)) << decimal;
        // The comparison is exact, so parsing has to round as strtod does. 1e400 overflows to
        // infinity there and still counts as a decimal number.
        EXPECT_EQ(ParseNumber(decimal), std::strtod(decimal, nullptr)) << decimal;
    }
    // What the C library would also read: hexadecimal, infinities and NaN.
    for (const char* other :
         {"0x1p3", "0X10", "-0x1", "inf", "-INF", "infinity", "nan", "NaN(1)", "+nan"}) {
        EXPECT_FALSE(IsDecimalNumber(other)) << other;
        EXPECT_FALSE(ParseNumber(other)) << other;
    }
    for (const char* broken : {"", ".", "-", "+-1", "1e", "1e+", "e5", ".e5", "1..2", "1.2.3",
                               "1e5e5", "1,5", "1 5", "5 cycles"}) {
        EXPECT_FALSE(IsDecimalNumber(broken)) << broken;
        EXPECT_FALSE(ParseNumber(broken)) << broken;
    }
    // Blanks around a number are skipped, while the one inside "1 5" makes the text no number.
    EXPECT_EQ(ParseNumber(" \t2.5 "), 2.5);
}

TEST(NumberText, ShortestTextReadsBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {50.0000001, "50.0000001"},
        {50.0, "50"},
        {0.1, "0.1"},
        {1e-06, "1e-06"},
        {1000.0, "1000"},
        {-6.0, "-6"},
        {0.5 + 1e-6, "0.500001"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortestText(c.value), c.text);
    // Only the round trip is checked here, without a tolerance, and no particular spelling is
    // required.
    for (const double value : {1.0 / 3.0, 2.0 / 3.0 * 1e-300, 123456789.123456789, -1e308}) {
        EXPECT_EQ(std::strtod(ShortestText(value).c_str(), nullptr), value) << ShortestText(value);
    }
}

}  // namespace
}  // namespace sncurve
