#pragma once

#include "model/censored_sample.hpp"
#include "model/parameters.hpp"

namespace sncurve {

// The uncapped negative censored log-likelihood with its gradient and Hessian.
struct SmoothCost {
    double value = 0.0;
    Parameters gradient = Parameters::Zero();
    ParameterMatrix hessian = ParameterMatrix::Zero();
};

// Negative log-likelihood of the sample at p (a1, a0, BETA) without the
// bounds on z, the density floor and the cost cap, so that it is smooth
// everywhere: it equals Cost wherever none of those guards acts.
SmoothCost EvaluateSmoothCost(const CensoredSample& sample, const Parameters& p);

}  // namespace sncurve
