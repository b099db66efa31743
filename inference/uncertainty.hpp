#pragma once

#include <Eigen/Core>
#include <vector>

namespace sncurve {

// The standard normal quantile of 0.975: a two-sided 95 % Wald interval spans this many standard
// errors each side.
inline constexpr double kZ95 = 1.959963984540054;

// Standard error and 95 % Wald interval of one parameter.
struct ParameterUncertainty {
    bool onBound = false;  // on a bound, or flat: no standard error and no interval
    // The likelihood has no curvature in it at the point, its row and column of the Hessian 0
    // (a knee's level between two tested levels): held like a parameter on a bound.
    bool flat = false;
    double standardError = 0.0;
    double waldLower = 0.0;
    double waldUpper = 0.0;
};

// Uncertainty of an estimate from the observed information.
struct Uncertainty {
    bool invertible =
        false;  // false: the information of the free parameters is not positive definite
    std::vector<ParameterUncertainty> parameter;  // in the order of the parameters
    // The inverse of the information of the free parameters; the rows and
    // columns of parameters on a bound are 0 (held fixed, they do not vary).
    Eigen::MatrixXd covariance;
    // The correlation of the first two parameters, the slope and the intercept of the line,
    // when both are free.
    bool hasCorrelation = false;
    double correlationA1A0 = 0.0;
};

// The covariance is the inverse of the Hessian of the negative log-likelihood
// at `point`, taken over the parameters that are not on a bound (onBound lists them in order;
// one it does not reach is free) and not flat.
Uncertainty EstimateUncertainty(const Eigen::MatrixXd& hessian, const Eigen::VectorXd& point,
                                const std::vector<bool>& onBound);

}  // namespace sncurve
