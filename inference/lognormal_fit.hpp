#pragma once

#include <Eigen/Core>

#include "inference/bounded_newton.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// The maximum-likelihood fit of the log-normal alternative (see
// model/lognormal_line.hpp): log10 N = b0 + b1 log10 Sa, standard deviation sigma.
struct LogNormalFit {
    bool converged = false;
    NewtonStop stop = NewtonStop::kNotFinite;
    Eigen::VectorXd estimate = Eigen::VectorXd::Zero(3);  // (b1, b0, sigma) at kB1, kB0, kSigma
    double logLikelihood = 0.0;  // of the lives N themselves, like the Weibull one
    double aic = 0.0;            // 2 * 3 - 2 logLikelihood
};

// Fits the log-normal model by a bounded Newton method from the least-squares
// line through (log10 Sa, log10 N) of all records.
LogNormalFit FitLogNormal(const CensoredSample& sample);

// Akaike's information criterion of a three-parameter model with this log-likelihood.
double Aic3(double logLikelihood);

}  // namespace sncurve
