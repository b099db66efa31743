#pragma once

#include "inference/log_life_regression.hpp"
#include "inference/standard_recipes.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// The lack-of-fit test of the regression's straight line over the sample's failures: not done
// with fewer than three levels or without a replicate.
LinearityTest TestLinearity(const CensoredSample& sample, const LogLifeRegression& regression);

}  // namespace sncurve
