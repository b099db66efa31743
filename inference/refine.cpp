#include "inference/refine.hpp"

#include <cstddef>

#include "model/box_place.hpp"
#include "model/parameter_box.hpp"

namespace sncurve {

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
