#pragma once

#include <limits>

namespace sncurve {

// The value of a figure that could not be computed.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace sncurve
