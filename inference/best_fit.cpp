#include "inference/best_fit.hpp"

#include <memory>

#include "model/fixed_parameters.hpp"

namespace sncurve {
namespace {

// The shares of the fitted scatter from which the search looks for another maximum, and the
// multiple of its lower bound: a model with a fatigue limit may explain the scatter of the lives
// by that of the limits instead, with a small scatter of the life.
constexpr double kScatterShares[] = {0.5, 0.125};
constexpr double kNearLowerBound = 1.5;

// Keeps `other` where it beats `best` by more than kBetterFit.
void KeepBetter(Refinement& best, Refinement other) {
    if (!other.converged) return;
    if (!best.converged || other.atEstimate.value < best.atEstimate.value - kBetterFit) {
        best = std::move(other);
    }
}

}  // namespace

Refinement FitFromStarts(const Model& model, const CensoredSample& sample) {
    Refinement best = RefineEstimate(model, sample, model.Start(sample));
    const Eigen::Index k = model.ScatterParameter();
    if (!model.HasFatigueLimit() || !best.converged || IsFixed(model, k)) return best;
    const Eigen::VectorXd fitted = best.estimate;
    const double lowest = model.Box().lower[k];
    std::vector<double> scatters;
    for (const double share : kScatterShares) scatters.push_back(share * fitted[k]);
    scatters.push_back(kNearLowerBound * lowest);
    for (const double scatter : scatters) {
        if (!(scatter > lowest)) continue;
        // The others fitted with the scatter held there, then everything free from that point.
        const FixedParameter held{model.ParameterNames()[static_cast<std::size_t>(k)], scatter};
        const std::shared_ptr<const Model> holding = FixParameters(model, std::span(&held, 1));
        Eigen::VectorXd start = fitted;
        start[k] = scatter;
        const Refinement there = RefineEstimate(*holding, sample, start);
        if (!there.converged) continue;
        KeepBetter(best, RefineEstimate(model, sample, there.estimate));
    }
    return best;
}

}  // namespace sncurve
