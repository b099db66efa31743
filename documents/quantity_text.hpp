#pragma once

#include <string>

namespace sncurve {

// The units the texts name in their headings.
struct Units {
    std::string stress;           // of Sa, such as MPa; empty: none given
    std::string life = "cycles";  // of N
};

// The one format of every column of lives and of every constant C of N = C Sa^-k: four
// significant digits in exponent form, such as 1.239e+05.
std::string LifeText(double life);

// The one format of every column of stress amplitudes: four significant digits, trailing
// zeros kept, such as 250.0 or 171.6.
std::string StressText(double Sa);

// A one-sided lower bound in `format` (LifeText or StressText): "-" where the method gave none,
// "underflow" where it is too small for a double, "overflow" where too large.
std::string BoundText(double value, std::string (*format)(double));

// " [MPa]" after a heading, or nothing without a unit.
std::string UnitSuffix(const std::string& unit);

// " MPa" after a number, or nothing without a unit.
std::string UnitAfter(const std::string& unit);

// The constant C of N = C Sa^-k in LifeText's form; where C does not fit in a double, as the power
// of ten of its logarithm `log10C`, such as 10^352.412; "-" where neither is a number.
std::string ConstantText(double C, double log10C);

// "N_10": the name of the quantile of failure probability `prob`, with the digits it needs.
std::string QuantileName(double prob);

// "10 %": six significant digits, more where fewer would read 100 % or 0 % of a share that is
// neither, such as 99.99999 %.
std::string PercentText(double share);

// The percentage of 1 - share, as PercentText; "all but 1e-298 %" where 1 - share rounds to 1 in a
// double.
std::string ComplementPercentText(double share);

}  // namespace sncurve
