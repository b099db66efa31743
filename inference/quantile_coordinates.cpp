/*
 * Swaps a model's intercept for the log quantile life, so that a minimiser can hold that life at a
 * chosen value. The cost maps each trial point back to model parameters, evaluates the model there
 * and carries the derivatives over.
 */
#include "inference/quantile_coordinates.hpp"

namespace sncurve {

QuantileCoordinates::QuantileCoordinates(const Model& model, double log10Sa, double prob)
    : model_(&model), log10Sa_(log10Sa), prob_(prob), target_(model.Intercept()) {}

Eigen::VectorXd QuantileCoordinates::FromParameters(const Eigen::VectorXd& p) const {
    Eigen::VectorXd psi = p;
    psi[target_] = model_->LogQuantileLife(p, log10Sa_, prob_).value;
    return psi;
}

Eigen::VectorXd QuantileCoordinates::ToParameters(const Eigen::VectorXd& psi) const {
    Eigen::VectorXd p = psi;
    p[target_] = 0.0;
    const LogQuantile atZero = model_->LogQuantileLife(p, log10Sa_, prob_);
    // With value 3 at intercept 0, slope 2 and a wanted 7, the intercept is (7 - 3) / 2 = 2.
    p[target_] = (psi[target_] - atZero.value) / atZero.gradient[target_];
    return p;
}

SmoothObjective QuantileCoordinates::Cost(const CensoredSample& sample) const {
    // The coordinates are copied in, so the objective may outlive them, though not the model or
    // the sample.
    return [this_ = *this, &sample](const Eigen::VectorXd& psi) {
        const Eigen::Index k = this_.target_;
        const Eigen::VectorXd p = this_.ToParameters(psi);
        const SmoothCost c = this_.model_->Cost(sample, p);
        const LogQuantile q = this_.model_->LogQuantileLife(p, this_.log10Sa_, this_.prob_);
        const double slope = q.gradient[k];
        // dp / dpsi: only the intercept depends on more than its own coordinate.
        Eigen::MatrixXd J = Eigen::MatrixXd::Identity(p.size(), p.size());
        // This leaves -1 on the diagonal, so the next line must come after it.
        J.row(k) = -q.gradient.transpose() / slope;
        J(k, k) = 1.0 / slope;
        SmoothCost out;
        out.value = c.value;
        out.gradient = J.transpose() * c.gradient;
        out.hessian = J.transpose() * c.hessian * J;
        // The intercept is curved in the other coordinates as ln N_p is, with the opposite sign.
        out.hessian -= (c.gradient[k] / slope) *
                       this_.model_->LogQuantileHessian(p, this_.log10Sa_, this_.prob_);
        return out;
    };
}

}  // namespace sncurve
