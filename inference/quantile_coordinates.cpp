#include "inference/quantile_coordinates.hpp"

#include <numbers>

#include "model/quantile.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

QuantileCoordinates::QuantileCoordinates(double log10Sa, double prob)
    : log10Sa_(log10Sa), shift_(QuantileShift(prob)) {}

Parameters QuantileCoordinates::FromParameters(const Parameters& p) const {
    return {p[kA1], std::numbers::ln10 * (p[kA0] + p[kA1] * log10Sa_) + shift_ / p[kBeta],
            p[kBeta]};
}

Parameters QuantileCoordinates::ToParameters(const Parameters& psi) const {
    const double BETA = psi[kBeta];
    return {psi[kA1], (psi[kTarget] - shift_ / BETA) / std::numbers::ln10 - psi[kA1] * log10Sa_,
            BETA};
}

SmoothObjective QuantileCoordinates::Cost(const CensoredSample& sample) const {
    return [this_ = *this, &sample](const Parameters& psi) {
        const double ln10 = std::numbers::ln10;
        const double BETA = psi[kBeta];
        const SmoothCost c = EvaluateSmoothCost(sample, this_.ToParameters(psi));
        // d(a1, a0, BETA) / d(psi): only a0 depends on more than its own coordinate.
        ParameterMatrix J = ParameterMatrix::Identity();
        J(kA0, kA1) = -this_.log10Sa_;
        J(kA0, kTarget) = 1.0 / ln10;
        J(kA0, kBeta) = this_.shift_ / (ln10 * BETA * BETA);
        SmoothCost out;
        out.value = c.value;
        out.gradient = J.transpose() * c.gradient;
        out.hessian = J.transpose() * c.hessian * J;
        // a0 is curved in BETA: d2 a0 / d BETA2 = -2 shift / (ln 10 BETA^3).
        out.hessian(kBeta, kBeta) +=
            c.gradient[kA0] * (-2.0 * this_.shift_ / (ln10 * BETA * BETA * BETA));
        return out;
    };
}

}  // namespace sncurve
