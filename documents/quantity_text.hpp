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

// "N_10": the name of the quantile of failure probability `prob`.
std::string QuantileName(double prob);

// "10 %".
std::string PercentText(double share);

}  // namespace sncurve
