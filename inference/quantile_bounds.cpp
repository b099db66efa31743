/*
 * Puts confidence bounds on a quantile life, working on its natural logarithm and exponentiating
 * only when the bounds are handed out. One log life and one standard error feed all three methods:
 * Wald uses them directly, the bootstrap stretches the error by studentised quantiles, and the
 * profile takes only a first step from it. Each profile end is a separate search in coordinates
 * where the log life is itself a parameter. Nothing is cached, so every call works again from the
 * fit, the sample and the replicates.
 */
#include "inference/quantile_bounds.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "inference/profile_likelihood.hpp"
#include "inference/quantile_coordinates.hpp"
#include "model/fixed_parameters.hpp"
#include "model/normal_distribution.hpp"
#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

// How far from the estimate the profile looks for a bound of ln N_p: a factor
// e^50 in life, far beyond any confidence bound a likelihood supports.
constexpr double kLogLifeReach = 50.0;

// A first distance for the profile search when there is no Wald standard error.

}  // namespace

// Four values at q = 0.5 give position 2.5, halfway between the second and third. Nine values at q
// = 0.95 give 9.5, clamped to 9, the last value. An empty input gives NaN, which carries through
// to the bounds built on it.
double OrderQuantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return kNaN;
    const double n = static_cast<double>(sorted.size());
    // The lower clamp of 1 also keeps the unsigned index below from wrapping round when 1 is
    // subtracted.
    const double position = std::clamp((n + 1.0) * q, 1.0, n);
    const auto below = static_cast<std::size_t>(std::floor(position)) - 1;
    const double fraction = position - std::floor(position);
    // At position n, and with a single value, there is no next value to interpolate towards.
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

// At confidence 0.95 the two-sided z is the normal quantile of 0.975, about 1.960, and the
// one-sided z that of 0.95, about 1.645.
QuantileBounder::QuantileBounder(const CensoredSample& sample, const Refinement& fit,
                                 const Uncertainty& uncertainty, const BootstrapResult* bootstrap,
                                 double confidence)
    : sample_(sample),
      fit_(fit),
      uncertainty_(uncertainty),
      bootstrap_(bootstrap),
      confidence_(confidence),
      zTwoSided_(NormalQuantile(0.5 * (1.0 + confidence))),
      zOneSided_(NormalQuantile(confidence)) {}

QuantileBounds QuantileBounder::Bounds(double log10Sa, double prob) const {
    QuantileBounds b;
    b.Sa = std::pow(10.0, log10Sa);
    b.prob = prob;
    b.life = std::exp(LogLife(log10Sa, prob));
    // Fewer than a share p of the specimens ever fail here: no method bounds an infinite life.
    if (std::isinf(b.life)) return b;
    b.wald = Wald(log10Sa, prob);
    b.profile = Profile(log10Sa, prob);
    b.bootstrap = Bootstrap(log10Sa, prob);
    return b;
}

double QuantileBounder::LogLife(double log10Sa, double prob) const {
    return fit_.model->LogQuantileLife(fit_.estimate, log10Sa, prob).value;
}

// The result stays on the log scale, so the caller exponentiates if it wants a life. Wald and
// bootstrap turn NaN by themselves when the standard error is NaN.
double QuantileBounder::LogOneSidedLower(BoundMethod method, double log10Sa, double prob,
                                         bool* outOfBudget) const {
    const double estimate = LogLife(log10Sa, prob);
    switch (method) {
        case BoundMethod::kWald:
            return estimate - zOneSided_ * WaldStandardError(log10Sa, prob);
        case BoundMethod::kProfile: {
            if (IsFixed(*fit_.model, fit_.model->Intercept())) return kNaN;
            const ProfileBound end = ProfileEnd(log10Sa, prob, false, zOneSided_, kNaN);
            // The flag is only ever raised here, not cleared: the caller sets it to false first,
            // and can then collect it over several calls.
            if (outOfBudget != nullptr && end.status == ProfileBound::Status::kOutOfBudget) {
                *outOfBudget = true;
            }
            return ProfileEndValue(end, Side::kLower);
        }
        case BoundMethod::kBootstrap: {
            const std::vector<double> t = SortedStudentised(log10Sa, prob);
            // Without replicates the sorted values are empty and their quantile is NaN, so the
            // bound is too.
            return estimate - OrderQuantile(t, confidence_) * WaldStandardError(log10Sa, prob);
        }
    }
    return kNaN;
}

// NaN without an invertible information matrix; Wald and bootstrap bounds then become NaN, while
// the profile search merely starts from its fallback step.
double QuantileBounder::WaldStandardError(double log10Sa, double prob) const {
    if (!uncertainty_.invertible) return kNaN;
    const Eigen::VectorXd g = fit_.model->LogQuantileLife(fit_.estimate, log10Sa, prob).gradient;
    return std::sqrt(g.dot(uncertainty_.covariance * g));
}

MethodBounds QuantileBounder::Wald(double log10Sa, double prob) const {
    const double estimate = LogLife(log10Sa, prob);
    const double se = WaldStandardError(log10Sa, prob);
    return ExponentiatedBounds(estimate - zTwoSided_ * se, estimate + zTwoSided_ * se,
                               estimate - zOneSided_ * se);
}

ProfileBound QuantileBounder::ProfileEnd(double log10Sa, double prob, bool upper, double z,
                                         double firstStep) const {
    const QuantileCoordinates coordinates(*fit_.model, log10Sa, prob);
    ProfileProblem problem;
    problem.cost = coordinates.Cost(sample_);
    problem.target = coordinates.Target();
    problem.optimum = coordinates.FromParameters(fit_.estimate);
    // Changing coordinates leaves the cost's value as it is, so the fit's own minimum serves here
    // without another evaluation.
    problem.minimum = fit_.atEstimate.value;
    problem.rounding = SummedRounding(sample_.size(), problem.minimum);
    // The other parameters keep the bounds of the fit; the intercept follows from the
    // coordinates and goes unbounded, its range being far from any fit.
    problem.box = fit_.model->Box();
    // This slot held the intercept's limits, which do not apply to ln N_p. The new ones also set
    // how far the search goes before it reports kBeyondRange.
    problem.box.lower[problem.target] = problem.optimum[problem.target] - kLogLifeReach;
    problem.box.upper[problem.target] = problem.optimum[problem.target] + kLogLifeReach;
    const double se = WaldStandardError(log10Sa, prob);
    // A NaN, the default, fails the first comparison and falls through to z standard errors, as do
    // zero, negative and infinite steps.
    const double step = firstStep > 0.0 && std::isfinite(firstStep) ? firstStep
                        : std::isfinite(se) && se > 0.0             ? z * se
                                                                    : kFallbackProfileStep;
    const Side side = upper ? Side::kUpper : Side::kLower;
    return FindProfileBound(problem, side, z, step);
}

MethodBounds QuantileBounder::Profile(double log10Sa, double prob) const {
    if (!fit_.converged || IsFixed(*fit_.model, fit_.model->Intercept())) return {};
    const ProfileBound lowerEnd = ProfileEnd(log10Sa, prob, false, zTwoSided_);
    const ProfileBound upperEnd = ProfileEnd(log10Sa, prob, true, zTwoSided_);
    const double lower = ProfileEndValue(lowerEnd, Side::kLower);
    // The signed root is nearly linear in ln N_p: the two-sided end, scaled
    // by the ratio of the z values, all but finds the one-sided bound.
    const double estimate = LogLife(log10Sa, prob);
    // At confidence 0.95 the ratio is about 0.84, so a lower end 0.50 below the estimate starts
    // the search 0.42 below. If that end is infinite or NaN, so is the guess, and ProfileEnd
    // ignores it.
    const double guess = (estimate - lower) * zOneSided_ / zTwoSided_;
    const ProfileBound oneSidedEnd = ProfileEnd(log10Sa, prob, false, zOneSided_, guess);
    MethodBounds b = ExponentiatedBounds(lower, ProfileEndValue(upperEnd, Side::kUpper),
                                         ProfileEndValue(oneSidedEnd, Side::kLower));
    // An end of NaN does not tell its cause; the two flags do, for all three searches together.
    b.outOfBudget =
        AnyWithStatus({lowerEnd, upperEnd, oneSidedEnd}, ProfileBound::Status::kOutOfBudget);
    b.searchFailed =
        AnyWithStatus({lowerEnd, upperEnd, oneSidedEnd}, ProfileBound::Status::kFailed);
    return b;
}

std::vector<double> QuantileBounder::SortedStudentised(double log10Sa, double prob) const {
    std::vector<double> t;
    if (bootstrap_ == nullptr) return t;
    const double estimate = LogLife(log10Sa, prob);
    t.reserve(bootstrap_->fits.size());
    for (const ReplicateFit& f : bootstrap_->fits) {
        const LogQuantile q = fit_.model->LogQuantileLife(f.estimate, log10Sa, prob);
        // Each replicate is scaled by its own standard error, not the fit's, while the fit's log
        // life stays the common centre.
        const double se = std::sqrt(q.gradient.dot(f.covariance * q.gradient));
        t.push_back((q.value - estimate) / se);
    }
    std::sort(t.begin(), t.end());
    return t;
}

MethodBounds QuantileBounder::Bootstrap(double log10Sa, double prob) const {
    const std::vector<double> t = SortedStudentised(log10Sa, prob);
    if (t.empty()) return {};
    const double estimate = LogLife(log10Sa, prob);
    const double se = WaldStandardError(log10Sa, prob);
    const double tail = 0.5 * (1.0 - confidence_);
    // The quantiles swap sides because t is subtracted: with 2.5 at the upper tail and -1.8 at the
    // lower, the interval runs from 2.5 standard errors below the estimate to 1.8 above.
    return ExponentiatedBounds(estimate - OrderQuantile(t, 1.0 - tail) * se,
                               estimate - OrderQuantile(t, tail) * se,
                               estimate - OrderQuantile(t, confidence_) * se);
}

}  // namespace sncurve
