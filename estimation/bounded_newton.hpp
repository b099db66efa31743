#pragma once

#include <array>
#include <functional>

#include "model/param_vector.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

// The value, gradient and Hessian of a smooth function of (a1, a0, BETA) at a
// point, 1-based like ParamVector.
using SmoothObjective = std::function<SmoothCost(const ParamVector&)>;

// Why the bounded Newton method stopped.
enum class NewtonStop {
    kProjectedGradient,  // the projected gradient fell below its tolerance
    kCostChange,         // the (predicted) change of the cost fell below its tolerance
    kNoDescent,          // away from a stationary point no step lowers the cost
    kIterationLimit,     // the iteration limit was reached
    kNotFinite,          // the cost or its derivatives are not finite at the start
};

struct BoundedNewtonResult {
    bool converged = false;  // stopped by one of the first two reasons
    NewtonStop stop = NewtonStop::kNotFinite;
    ParamVector x;       // 1-based, slot 0 unused
    double value = 0.0;  // the function at x
    int iterations = 0;
    int evaluations = 0;  // calls of the objective
};

// Minimises f over the box lower <= x <= upper (parameters 1..3) from `start`,
// which is brought into the box first, by a projected Newton method:
// parameters on a bound whose gradient points out of the box are held fixed;
// the free ones take a Newton step, with the Hessian damped (Levenberg-Marquardt)
// where it is not positive definite or the step does not lower the cost, and a
// backtracking line search along the projection of the step onto the box.
// Deterministic: the same input gives the same point.
BoundedNewtonResult MinimiseBoundedNewton(const SmoothObjective& f, const ParamVector& start,
                                          const std::array<double, 4>& lower,
                                          const std::array<double, 4>& upper);

// The stop reason in words, to follow "stopped with".
const char* DescribeNewtonStop(NewtonStop stop);

}  // namespace sncurve
