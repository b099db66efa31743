#pragma once

#include "model/model.hpp"

namespace sncurve {

// The log-normal line: log10 N is normal with mean b0 + b1 log10 Sa and standard deviation
// sigma; parameters (b1, b0, sigma) at kB1, kB0, kSigma (see model/lognormal_cost.hpp).
const Model& LogNormalLine();

}  // namespace sncurve
