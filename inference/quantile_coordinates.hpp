#pragma once

#include "inference/bounded_newton.hpp"
#include "model/censored_sample.hpp"
#include "model/parameters.hpp"

namespace sncurve {

// Coordinates of the model in which ln N_p at one stress amplitude is a
// parameter: psi = (a1, ln N_p(x), BETA), with x = log10 Sa; the intercept
// follows as a0 = (ln N_p - ln(-ln(1 - p)) / BETA) / ln 10 - a1 x.
class QuantileCoordinates {
  public:
    QuantileCoordinates(double log10Sa, double prob);

    // Position of ln N_p in psi.
    static constexpr Eigen::Index kTarget = 1;

    // psi of the parameters p (a1, a0, BETA), and back.
    Parameters FromParameters(const Parameters& p) const;
    Parameters ToParameters(const Parameters& psi) const;

    // The negative log-likelihood of the sample over psi, with the gradient
    // and Hessian by the chain rule. The sample must outlive the objective.
    SmoothObjective Cost(const CensoredSample& sample) const;

  private:
    double log10Sa_;
    double shift_;  // ln(-ln(1 - p))
};

}  // namespace sncurve
