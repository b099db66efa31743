#pragma once

#include <cmath>

namespace sncurve {

// Whether cost a is lower than cost b when a NaN counts as dearer than any
// number: a < b, or b is NaN and a is not. Between numbers this is the strict
// a < b, so neither of two equal costs, nor of two NaNs, is lower.
inline bool IsCheaper(double a, double b) {
    return a < b || (std::isnan(b) && !std::isnan(a));
}

}  // namespace sncurve
