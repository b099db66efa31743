#pragma once

#include <array>
#include <span>
#include <string>

#include "model/data_table.hpp"
#include "model/param_vector.hpp"

namespace sncurve {

// Outcome of the deterministic local search for the maximum-likelihood point.
struct Refinement {
    bool ok = false;
    std::string message;            // why the search stopped, in words
    ParamVector point;              // a1, a0, BETA, 1-based, slot 0 unused
    std::array<bool, 4> atBound{};  // 1-based: the parameter sits on one of its bounds
    int evaluations = 0;            // evaluations of the cost with its gradient and Hessian
};

// Minimises the uncapped negative log-likelihood of the records within the
// bounds of the estimation, starting from `start` (brought into the bounds
// first), with a bounded Newton method on the analytic gradient and Hessian
// (see report/bounded_newton.hpp). Deterministic: the same input gives the
// same point.
Refinement RefineEstimate(std::span<const TestRecord> table, const ParamVector& start);

}  // namespace sncurve
