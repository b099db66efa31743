#pragma once

#include <limits>

namespace sncurve {

// The value of a figure that could not be computed.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A cost or a bound beyond every finite value.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace sncurve
