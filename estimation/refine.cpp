#include "estimation/refine.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "estimation/parameter_box.hpp"

namespace sncurve {
namespace {

// A parameter counts as on its bound when it lies within this distance
// relative to the bound's magnitude (at least 1).
constexpr double kBoundTolerance = 1e-9;

bool OnBound(double value, double bound) {
    return std::abs(value - bound) <= kBoundTolerance * std::max(1.0, std::abs(bound));
}

}  // namespace

Refinement RefineEstimate(const CensoredSample& sample, const Parameters& start) {
    static const ParameterBox box = EstimationBox();
    const BoundedNewtonResult m = MinimiseBoundedNewton(
        [&sample](const Parameters& p) { return EvaluateSmoothCost(sample, p); }, start, box);

    Refinement r;
    r.converged = IsConvergence(m.stop);
    r.stop = m.stop;
    r.estimate = m.x;
    r.atEstimate = m.atX;
    r.iterations = m.iterations;
    r.evaluations = m.evaluations;
    for (std::size_t j = 0; j < 3; ++j) {
        const auto k = static_cast<Eigen::Index>(j);
        r.onBound[j] = OnBound(r.estimate[k], box.lower[k]) || OnBound(r.estimate[k], box.upper[k]);
    }
    return r;
}

}  // namespace sncurve
