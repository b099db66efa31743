#pragma once

#include <Eigen/Core>
#include <functional>

#include "model/parameter_box.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {

// The value, gradient and Hessian of a smooth function of its parameters at a point.
using SmoothObjective = std::function<SmoothCost(const Eigen::VectorXd&)>;

// Why the bounded Newton method stopped.
enum class NewtonStop {
    kProjectedGradient,  // the projected gradient fell below its tolerance
    kCostChange,         // the (predicted) change of the cost fell below its tolerance
    kNoDescent,          // away from a stationary point no step lowers the cost
    kIterationLimit,     // the limit of iterations or of evaluations was reached
    kNotFinite,          // the cost or its derivatives are not finite at the start
};

// The evaluations of the cost, a bound on the effort where an iteration needs many: a fit that
// crawls along a ridge towards a bound of its box would otherwise take up to a thousand
// iterations of dozens of evaluations each. A converging fit takes well under two hundred.
inline constexpr int kNewtonEvaluations = 1000;

// Whether the method stopped at a (bounded) minimum: by one of the first two reasons.
bool IsConvergence(NewtonStop stop);

struct BoundedNewtonResult {
    NewtonStop stop = NewtonStop::kNotFinite;
    Eigen::VectorXd x;
    SmoothCost atX;  // the function with its derivatives at x
    int iterations = 0;
    int evaluations = 0;  // calls of the objective
};

// Minimises f over the box from `start`, which is brought into the box first,
// by a projected Newton method: parameters on a bound whose gradient points
// out of the box, and parameters whose bounds coincide, are held fixed; the
// free ones take a Newton step, with the Hessian damped (Levenberg-Marquardt)
// where it is not positive definite or the step does not lower the cost, and
// a backtracking line search along the projection of the step onto the box.
// `rounding` is how far the cost may be off by its rounding where that exceeds
// the method's own allowance of 1e-14 of the cost: a decrease the cost cannot
// show is not sought. Deterministic: the same input gives the same point.
// Checks for a stop request (base/stop_request.hpp) before every evaluation.
BoundedNewtonResult MinimiseBoundedNewton(const SmoothObjective& f, const Eigen::VectorXd& start,
                                          const ParameterBox& box, double rounding = 0.0);

// The stop reason in words, to follow "stopped with".
const char* DescribeNewtonStop(NewtonStop stop);

}  // namespace sncurve
