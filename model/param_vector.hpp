#pragma once

#include <vector>

namespace sncurve {

// The model's parameters, 1-based: [1] = a1 (slope), [2] = a0 (intercept),
// [3] = BETA (Weibull shape); [0] holds no data.
using ParamVector = std::vector<double>;

}  // namespace sncurve
