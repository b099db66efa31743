#pragma once

#include <array>
#include <span>

#include "model/data_table.hpp"
#include "model/param_vector.hpp"

namespace sncurve {

// A 3 x 3 matrix over (a1, a0, BETA), 1-based rows and columns; row 0 and
// column 0 hold no data.
using ParamMatrix = std::array<std::array<double, 4>, 4>;

// The uncapped negative censored log-likelihood with its gradient and Hessian.
struct SmoothCost {
    double value = 0.0;
    std::array<double, 4> gradient{};  // 1-based like ParamVector, slot 0 unused
    ParamMatrix hessian{};
};

// Negative log-likelihood of the records at p (a1, a0, BETA) without the
// bounds on z, the density floor and the cost cap, so that it is smooth
// everywhere: it equals Cost wherever none of those guards acts. Requires
// Sa > 0 and N > 0 in every record.
SmoothCost EvaluateSmoothCost(std::span<const TestRecord> table, const ParamVector& p);

}  // namespace sncurve
