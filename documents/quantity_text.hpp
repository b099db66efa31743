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

// " [MPa]" after a heading, or nothing without a unit.
std::string UnitSuffix(const std::string& unit);

// " MPa" after a number, or nothing without a unit.
std::string UnitAfter(const std::string& unit);

// "10 %".
std::string PercentText(double share);

}  // namespace sncurve
