#pragma once

#include "model/censored_sample.hpp"
#include "model/parameters.hpp"

namespace sncurve {

// A smooth negative log-likelihood with its gradient and Hessian, over as many parameters as
// its model has.
struct SmoothCost {
    double value = 0.0;
    Eigen::VectorXd gradient;
    Eigen::MatrixXd hessian;
};

// Negative log-likelihood of the sample at p (a1, a0, BETA) without the
// bounds on z, the density floor and the cost cap, so that it is smooth
// everywhere: it equals Cost wherever none of those guards acts.
SmoothCost EvaluateSmoothCost(const CensoredSample& sample, const Eigen::VectorXd& p);

}  // namespace sncurve
