#include "inference/refine.hpp"

#include "model/box_place.hpp"

namespace sncurve {

Refinement RefineEstimate(const Model& model, const CensoredSample& sample,
                          const Eigen::VectorXd& start) {
    const ParameterBox box = model.Box();
    const BoundedNewtonResult m = MinimiseBoundedNewton(
        [&model, &sample](const Eigen::VectorXd& p) { return model.Cost(sample, p); }, start, box);

    Refinement r;
    r.model = &model;
    r.converged = IsConvergence(m.stop);
    r.stop = m.stop;
    r.estimate = m.x;
    r.atEstimate = m.atX;
    r.iterations = m.iterations;
    r.evaluations = m.evaluations;
    r.onBound.resize(static_cast<std::size_t>(model.Size()));
    for (Eigen::Index k = 0; k < model.Size(); ++k) {
        r.onBound[static_cast<std::size_t>(k)] =
            OnBound(r.estimate[k], box.lower[k]) || OnBound(r.estimate[k], box.upper[k]);
    }
    return r;
}

}  // namespace sncurve
