#pragma once

#include <array>

#include "inference/bounded_newton.hpp"
#include "model/censored_sample.hpp"
#include "model/parameters.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

// Outcome of the deterministic local search for the maximum-likelihood point.
// Not converging is an outcome, not an error: the point is still the best
// one found, and `stop` says why the search ended.
struct Refinement {
    bool converged = false;  // stopped at a (bounded) maximum of the likelihood
    NewtonStop stop = NewtonStop::kNotFinite;
    Parameters estimate = Parameters::Zero();  // (a1, a0, BETA)
    std::array<bool, 3> onBound{};             // the parameter sits on one of its bounds
    SmoothCost atEstimate;  // negative log-likelihood with its derivatives at the estimate
    int iterations = 0;
    int evaluations = 0;  // evaluations of the cost with its gradient and Hessian
};

// Minimises the uncapped negative log-likelihood of the sample within the
// bounds of the estimation, starting from `start` (brought into the bounds
// first), with a bounded Newton method on the analytic gradient and Hessian
// (see estimation/bounded_newton.hpp). Deterministic: the same input gives
// the same point.
Refinement RefineEstimate(const CensoredSample& sample, const Parameters& start);

}  // namespace sncurve
