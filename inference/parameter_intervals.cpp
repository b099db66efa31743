/*
 * Puts two kinds of bounds beside each estimated parameter: Wald bounds worked out from its
 * standard error, and ends found by searching the profile likelihood. BoundParameters sets up one
 * ProfileProblem around the fit's optimum, and BoundParameter points it at one parameter after
 * another, so the target must be set before ProfileEnd reads it. The standard error serves twice,
 * in the Wald formulas and as the first distance of the search.
 */
#include "inference/parameter_intervals.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "inference/profile_likelihood.hpp"
#include "model/fixed_parameters.hpp"
#include "model/normal_distribution.hpp"
#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

// A first distance for the profile search when there is no Wald standard
// error, relative to the parameter's magnitude (at least 1).

MethodBounds WaldBounds(double estimate, double se, bool logScale, double zTwo, double zOne) {
    MethodBounds b;
    // Written as a negation so that NaN, which BoundParameter passes when it has no usable
    // standard error, is turned away along with zero.
    if (!(se > 0.0) || !std::isfinite(se)) return b;
    b.available = true;
    if (logScale) {
        // On the logarithm, whose standard error is se / estimate by the delta method.
        const double logSe = se / estimate;
        // An estimate of 2 with standard error 0.2 and zTwo 1.96 gives logSe 0.1 and the bounds
        // 1.64 and 2.43: uneven about the estimate, but both above zero.
        b.lower = estimate * std::exp(-zTwo * logSe);
        b.upper = estimate * std::exp(zTwo * logSe);
        b.oneSidedLower = estimate * std::exp(-zOne * logSe);
    } else {
        b.lower = estimate - zTwo * se;
        b.upper = estimate + zTwo * se;
        b.oneSidedLower = estimate - zOne * se;
    }
    return b;
}

ProfileBound ProfileEnd(const ProfileProblem& problem, Side side, double z, double se) {
    const double scale = std::max(1.0, std::abs(problem.optimum[problem.target]));
    const double step = se > 0.0 && std::isfinite(se) ? z * se : kFallbackProfileStep * scale;
    return FindProfileBound(problem, side, z, step);
}

// The interval of parameter j of the fit's model into `interval`: the Wald bounds from the
// standard error, and the profile likelihood's ends of `problem` (its target set here) when the
// fit converged.
void BoundParameter(ProfileProblem& problem, const Refinement& fit, const Uncertainty& uncertainty,
                    std::size_t j, double zTwo, double zOne, ParameterInterval& interval) {
    const Model& model = *fit.model;
    const auto k = static_cast<Eigen::Index>(j);
    interval.estimate = fit.estimate[k];
    interval.onBound = fit.onBound[j];
    interval.fixed = IsFixed(model, k);
    if (interval.fixed) return;
    // Testing invertible first keeps parameter[j] from being read when there is no inverse to take
    // it from.
    const double se = uncertainty.invertible && !interval.onBound && !uncertainty.parameter[j].flat
                          ? uncertainty.parameter[j].standardError
                          : kNaN;
    interval.wald = WaldBounds(interval.estimate, se, model.IsLogScale(k), zTwo, zOne);
    // The profile measures its rise from the fit's own cost value, which is a minimum only after
    // convergence; the Wald bounds above are kept either way.
    if (!fit.converged) return;
    problem.target = k;
    const ProfileBound lowerEnd = ProfileEnd(problem, Side::kLower, zTwo, se);
    const ProfileBound upperEnd = ProfileEnd(problem, Side::kUpper, zTwo, se);
    const ProfileBound oneSidedEnd = ProfileEnd(problem, Side::kLower, zOne, se);
    const double lower = ProfileEndValue(lowerEnd, Side::kLower);
    const double upper = ProfileEndValue(upperEnd, Side::kUpper);
    const double oneSided = ProfileEndValue(oneSidedEnd, Side::kLower);
    interval.profile.outOfBudget =
        AnyWithStatus({lowerEnd, upperEnd, oneSidedEnd}, ProfileBound::Status::kOutOfBudget);
    interval.profile.searchFailed =
        AnyWithStatus({lowerEnd, upperEnd, oneSidedEnd}, ProfileBound::Status::kFailed);
    // The three ends stand or fall together: one NaN withholds them all, while an infinite end
    // passes and is reported.
    interval.profile.available = !std::isnan(lower) && !std::isnan(upper) && !std::isnan(oneSided);
    if (interval.profile.available) {
        interval.profile.lower = lower;
        interval.profile.upper = upper;
        interval.profile.oneSidedLower = oneSided;
    }
}

}  // namespace

std::vector<ParameterInterval> BoundParameters(const CensoredSample& sample, const Refinement& fit,
                                               const Uncertainty& uncertainty, double confidence,
                                               const CountedStage& stage) {
    // At confidence 0.95 this takes the quantile at 0.975, about 1.96, and zOne the one at 0.95,
    // about 1.64, so a one-sided Wald bound lies nearer the estimate.
    const double zTwo = NormalQuantile(0.5 * (1.0 + confidence));
    const double zOne = NormalQuantile(confidence);
    ProfileProblem problem;
    const Model& model = *fit.model;
    problem.cost = [&sample, &model](const Eigen::VectorXd& p) { return model.Cost(sample, p); };
    problem.optimum = fit.estimate;
    problem.minimum = fit.atEstimate.value;
    problem.rounding = SummedRounding(sample.size(), problem.minimum);
    problem.box = model.Box();

    std::vector<ParameterInterval> intervals(static_cast<std::size_t>(model.Size()));
    for (std::size_t j = 0; j < intervals.size(); ++j) {
        BoundParameter(problem, fit, uncertainty, j, zTwo, zOne, intervals[j]);
        // Fixed parameters are counted too, although BoundParameter returns early for them, so the
        // steps add up to the model's size.
        stage.Step();
    }
    return intervals;
}

}  // namespace sncurve
