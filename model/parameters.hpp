#pragma once

#include <Eigen/Core>

#include "model/param_vector.hpp"

namespace sncurve {

// The analysis holds every model's parameters in one type, an Eigen::VectorXd in the order of the
// model's parameter names; the search and the result file keep their 1-based ParamVector. For the
// two lines the order is (slope, intercept, scatter): (a1, a0, BETA) for the Weibull line.

// Positions of the Weibull line's parameters.
inline constexpr Eigen::Index kA1 = 0;
inline constexpr Eigen::Index kA0 = 1;
inline constexpr Eigen::Index kBeta = 2;

// The parameters of a line model: its slope, intercept and scatter.
Eigen::VectorXd LineParameters(double slope, double intercept, double scatter);

// The parameters p[1..3] of a 1-based ParamVector.
Eigen::VectorXd FromParamVector(const ParamVector& p);

// The three parameters of a line as a 1-based ParamVector of size 4, slot 0 holding 0.
ParamVector ToParamVector(const Eigen::VectorXd& p);

}  // namespace sncurve
