#pragma once

#include <array>

#include "model/parameters.hpp"

namespace sncurve {

// Standard error and 95 % Wald interval of one parameter.
struct ParameterUncertainty {
    bool onBound = false;  // on a bound: no standard error and no interval
    double standardError = 0.0;
    double waldLower = 0.0;
    double waldUpper = 0.0;
};

// Uncertainty of an estimate from the observed information.
struct Uncertainty {
    bool invertible =
        false;  // false: the information of the free parameters is not positive definite
    std::array<ParameterUncertainty, 3> parameter;  // in the order of Parameters
    // The inverse of the information of the free parameters; the rows and
    // columns of parameters on a bound are 0 (held fixed, they do not vary).
    ParameterMatrix covariance = ParameterMatrix::Zero();
    bool hasCorrelation = false;  // both a1 and a0 are free
    double correlationA1A0 = 0.0;
};

// The covariance is the inverse of the Hessian of the negative log-likelihood
// at `point`, taken over the parameters that are not on a bound.
Uncertainty EstimateUncertainty(const ParameterMatrix& hessian, const Parameters& point,
                                const std::array<bool, 3>& onBound);

}  // namespace sncurve
