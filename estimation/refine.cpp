#include "estimation/refine.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "estimation/bounded_newton.hpp"
#include "estimation/settings.hpp"
#include "model/smooth_cost.hpp"

namespace sncurve {
namespace {

// A parameter counts as on its bound when it lies within this distance
// relative to the bound's magnitude (at least 1).
constexpr double kBoundTolerance = 1e-9;

bool OnBound(double value, double bound) {
    return std::abs(value - bound) <= kBoundTolerance * std::max(1.0, std::abs(bound));
}

}  // namespace

Refinement RefineEstimate(std::span<const TestRecord> table, const ParamVector& start) {
    using settings::kLower;
    using settings::kUpper;

    const BoundedNewtonResult m = MinimiseBoundedNewton(
        [table](const ParamVector& p) { return EvaluateSmoothCost(table, p); }, start, kLower,
        kUpper);

    Refinement r;
    r.ok = m.converged;
    r.message = DescribeNewtonStop(m.stop);
    r.evaluations = m.evaluations;
    r.point = m.x;
    for (std::size_t j = 1; j <= 3; ++j) {
        r.atBound[j] = OnBound(r.point[j], kLower[j]) || OnBound(r.point[j], kUpper[j]);
    }
    return r;
}

}  // namespace sncurve
