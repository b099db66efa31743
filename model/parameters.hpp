#pragma once

#include <Eigen/Core>

#include "model/param_vector.hpp"

namespace sncurve {

// The model's parameters, 0-based: (a1, a0, BETA). The analysis works in this
// form; the search and the result file keep their 1-based ParamVector.
using Parameters = Eigen::Vector3d;

// A symmetric 3 x 3 matrix over the parameters, in the order of Parameters.
using ParameterMatrix = Eigen::Matrix3d;

// Positions of the parameters in Parameters.
inline constexpr Eigen::Index kA1 = 0;
inline constexpr Eigen::Index kA0 = 1;
inline constexpr Eigen::Index kBeta = 2;

// The parameters p[1..3] of a 1-based ParamVector.
Parameters FromParamVector(const ParamVector& p);

// The parameters as a 1-based ParamVector of size 4, slot 0 holding 0.
ParamVector ToParamVector(const Parameters& p);

}  // namespace sncurve
