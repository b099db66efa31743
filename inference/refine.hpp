#pragma once

#include <Eigen/Core>
#include <vector>

#include "inference/bounded_newton.hpp"
#include "model/censored_sample.hpp"
#include "model/model.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

// Outcome of the deterministic local search for the maximum-likelihood point of a model.
// Not converging is an outcome, not an error: the point is still the best
// one found, and `stop` says why the search ended.
struct Refinement {
    const Model* model = nullptr;  // the model fitted; it outlives the refinement
    bool converged = false;        // stopped at a (bounded) maximum of the likelihood
    NewtonStop stop = NewtonStop::kNotFinite;
    Eigen::VectorXd estimate;   // in the order of the model's parameters
    std::vector<bool> onBound;  // the parameter sits on one of its bounds
    SmoothCost atEstimate;      // negative log-likelihood with its derivatives at the estimate
    int iterations = 0;
    int evaluations = 0;  // evaluations of the cost with its gradient and Hessian
};

// Minimises the model's negative log-likelihood of the sample within the model's box, starting
// from `start` (brought into the box first), with a bounded Newton method on the gradient and
// Hessian (see inference/bounded_newton.hpp). A model whose cost is smooth only piecewise in one
// parameter (Model::PiecewiseParameter, a knee's level) is minimised over each of its pieces, the
// others from `start`, and the lowest converged cost is the estimate. Deterministic: the same
// input gives the same point.
Refinement RefineEstimate(const Model& model, const CensoredSample& sample,
                          const Eigen::VectorXd& start);

}  // namespace sncurve
