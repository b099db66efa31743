#pragma once

#include <string>

#include "inference/caution_codes.hpp"
#include "inference/refine.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// The least number of tests beyond a model's free parameters for the data to identify it, and
// the least number of stress levels for a fatigue limit that varies from specimen to specimen.
inline constexpr int kTestsBeyondParameters = 2;
inline constexpr std::size_t kLeastRandomLimitLevels = 3;

// The parameters free to vary in the model's box.
int FreeParameters(const Model& model);

// Why the tests' design cannot identify `model` with `freeParameters` free to vary: too few tests
// for its parameters, or too few stress levels for a random fatigue limit; empty when it can.
std::string DesignShortfall(const Model& model, int freeParameters, const CensoredSample& sample);

// Why the data cannot identify the fitted model: DesignShortfall, or a scatter parameter (of the
// life, or of a random fatigue limit) on a bound of the search (its AIC then rests on the bound);
// empty when they can.
std::string IdentificationFault(const Refinement& fit, int freeParameters,
                                const CensoredSample& sample);

}  // namespace sncurve
