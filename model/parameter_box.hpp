#pragma once

#include "model/parameters.hpp"

namespace sncurve {

// A box lower <= x <= upper over the parameters; a parameter whose two
// bounds coincide is held fixed at them.
struct ParameterBox {
    Eigen::VectorXd lower;
    Eigen::VectorXd upper;
};

// The search space of the estimation of the Weibull line (settings::kLower, settings::kUpper),
// 0-based.
ParameterBox EstimationBox();

}  // namespace sncurve
