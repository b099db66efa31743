#pragma once

#include <array>

namespace sncurve::settings {

// Search space of the estimation, 1-based by parameter: [1] = a1, [2] = a0,
// [3] = BETA; [0] holds no data. The upper bound of a1 stays below 0 and the
// lower bound of BETA above 0.5.
inline constexpr std::array<double, 4> kLower = {0.0, -50.0, -50.0, 0.500001};
inline constexpr std::array<double, 4> kUpper = {0.0, -0.01, 1000.0, 50.0};

}  // namespace sncurve::settings
