#pragma once

#include <array>

#include "model/param_vector.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

// Standard error and 95 % Wald interval of one parameter.
struct ParameterUncertainty {
    bool atBound = false;  // on a bound: no standard error and no interval
    double standardError = 0.0;
    double waldLower = 0.0;
    double waldUpper = 0.0;
};

// Uncertainty of an estimate from the observed information.
struct Uncertainty {
    bool ok = false;                         // false: the information is not positive definite
    std::array<ParameterUncertainty, 4> of;  // 1-based like ParamVector, slot 0 unused
    bool hasCorrelation = false;             // both a1 and a0 are free
    double correlationA1A0 = 0.0;
};

// The covariance is the inverse of the Hessian of the negative log-likelihood
// at `point`, taken over the parameters that are not on a bound (those are
// held fixed).
Uncertainty EstimateUncertainty(const ParamMatrix& hessian, const ParamVector& point,
                                const std::array<bool, 4>& atBound);

}  // namespace sncurve
