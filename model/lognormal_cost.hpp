#pragma once

#include "model/censored_sample.hpp"
#include "model/parameters.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

// The log-normal alternative to the Weibull model: log10 N is normal with mean
// b0 + b1 log10 Sa and standard deviation sigma (in log10 N), run-outs right-
// censored. Its parameters travel in an Eigen::VectorXd at these positions.
inline constexpr Eigen::Index kB1 = 0;
inline constexpr Eigen::Index kB0 = 1;
inline constexpr Eigen::Index kSigma = 2;

// Negative log-likelihood of the sample under the log-normal model at
// q = (b1, b0, sigma > 0), with its gradient and Hessian. A failure counts with
// the density of N itself, phi(z) / (sigma N ln 10), so that the value is on
// the scale of the Weibull cost.
SmoothCost EvaluateLogNormalCost(const CensoredSample& sample, const Eigen::VectorXd& q);

}  // namespace sncurve
