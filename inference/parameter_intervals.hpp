#pragma once

#include <vector>

#include "base/progress_count.hpp"
#include "inference/confidence_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// A parameter's estimate with its Wald and profile-likelihood bounds at confidence C.
struct ParameterInterval {
    double estimate = 0.0;
    bool fixed = false;    // held at a given value: not estimated, no bounds
    bool onBound = false;  // on a bound of the search space (or fixed): no Wald bounds
    MethodBounds wald;     // a positive scale's (BETA, sigma) on the log scale, others on their own
    MethodBounds profile;  // an end is infinite where the profile stays within reach up to the
                           // search space's bound
};

// The intervals of the parameters of the fit's model, in their order, each parameter a step of
// `stage`.
std::vector<ParameterInterval> BoundParameters(const CensoredSample& sample, const Refinement& fit,
                                               const Uncertainty& uncertainty, double confidence,
                                               const CountedStage& stage = CountedStage());

}  // namespace sncurve
