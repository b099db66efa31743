#pragma once

#include <vector>

#include "base/progress_count.hpp"
#include "inference/bootstrap.hpp"
#include "inference/confidence_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// The probabilities of the fatigue limit's quantiles the analysis reports.
inline const std::vector<double> kLimitProbabilities = {0.5, 0.1, 0.05};

// A quantile of the fatigue limit, the stress amplitude below which a share `prob` of the
// specimens have their limit, with its bounds at the analysis's confidence (as amplitudes).
struct LimitQuantileBounds {
    double prob = 0.0;
    double Sa = 0.0;
    MethodBounds wald;
    MethodBounds profile;
    MethodBounds bootstrap;  // not available without bootstrap replicates
};

// A lower bound of the fatigue limit's median below this share of the lowest tested stress
// amplitude leaves a limit near zero possible: the data then show no limit to quote as a strength.
inline constexpr double kNearZeroLimitShare = 0.1;

// Whether the bounds of the limit's median (the profile likelihood's, else Wald's) reach below
// kNearZeroLimitShare of `lowestSa`, the lowest tested stress amplitude.
bool LimitNearZero(const LimitQuantileBounds& median, double lowestSa);

// The quantiles of the fit's fatigue limit for each probability, bounded on ln Sa like N_p:
// Wald by the delta method, profile likelihood in coordinates where the quantile replaces the
// limit's location, bootstrap-t over the bootstrap's fits (`bootstrap` may be null). Empty for
// a model without a fatigue limit or a fit that did not converge. Each quantile bounded is a step
// of `stage`.
std::vector<LimitQuantileBounds> BoundLimitQuantiles(
    const CensoredSample& sample, const Refinement& fit, const Uncertainty& uncertainty,
    const BootstrapResult* bootstrap, double confidence, const std::vector<double>& probabilities,
    const CountedStage& stage = CountedStage());

}  // namespace sncurve
