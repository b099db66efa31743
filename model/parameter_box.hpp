#pragma once

#include "model/parameters.hpp"

namespace sncurve {

// A box lower <= x <= upper over the parameters; a parameter whose two
// bounds coincide is held fixed at them.
struct ParameterBox {
    Parameters lower;
    Parameters upper;
};

// The search space of the estimation (settings::kLower, settings::kUpper), 0-based.
ParameterBox EstimationBox();

}  // namespace sncurve
