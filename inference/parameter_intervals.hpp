#pragma once

#include <array>

#include "inference/confidence_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// A parameter's estimate with its Wald and profile-likelihood bounds at confidence C.
struct ParameterInterval {
    double estimate = 0.0;
    bool onBound = false;  // on a bound of the search space: no Wald bounds
    MethodBounds wald;     // BETA's on the log scale, the others on their own
    MethodBounds profile;  // an end is infinite where the profile stays within reach up to the
                           // search space's bound
};

// The intervals of (a1, a0, BETA), in the order of Parameters.
std::array<ParameterInterval, 3> BoundParameters(const CensoredSample& sample,
                                                 const Refinement& fit,
                                                 const Uncertainty& uncertainty, double confidence);

}  // namespace sncurve
