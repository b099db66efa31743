#include "inference/din50100_comparison.hpp"

#include <cmath>

namespace sncurve {

Din50100Comparison CompareWithFit(const Din50100Evaluation& evaluation, const Model& model,
                                  const Eigen::VectorXd& estimate) {
    Din50100Comparison c;
    c.model = std::string(model.Name());
    c.line = LineTerms(model, estimate);
    if (evaluation.ND) {
        const double log10Sa = model.Log10StressAtLife(estimate, *evaluation.ND, 0.5);
        if (std::isfinite(log10Sa)) c.kneeStrength = std::pow(10.0, log10Sa);
    }
    return c;
}

double RelativeDifference(double ours, double theirs) {
    return (ours - theirs) / theirs;
}

}  // namespace sncurve
