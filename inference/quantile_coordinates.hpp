#pragma once

#include <Eigen/Core>

#include "inference/bounded_newton.hpp"
#include "model/censored_sample.hpp"
#include "model/model.hpp"

namespace sncurve {

// Coordinates of a model in which ln N_p at one stress amplitude is a parameter: psi equals
// the parameters with the model's intercept replaced by ln N_p(x), x = log10 Sa. Because ln N_p
// is linear in the intercept with a constant slope c, the intercept follows back as
// (ln N_p - ln N_p at intercept 0) / c.
class QuantileCoordinates {
  public:
    // The model must outlive the coordinates.
    QuantileCoordinates(const Model& model, double log10Sa, double prob);

    // Position of ln N_p in psi.
    Eigen::Index Target() const { return target_; }

    // psi of the parameters p, and back.
    Eigen::VectorXd FromParameters(const Eigen::VectorXd& p) const;
    Eigen::VectorXd ToParameters(const Eigen::VectorXd& psi) const;

    // The negative log-likelihood of the sample over psi, with the gradient
    // and Hessian by the chain rule. The sample must outlive the objective.
    SmoothObjective Cost(const CensoredSample& sample) const;

  private:
    const Model* model_;
    double log10Sa_;
    double prob_;
    Eigen::Index target_;
};

}  // namespace sncurve
