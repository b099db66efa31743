#pragma once

#include <limits>
#include <vector>

#include "inference/bootstrap.hpp"
#include "inference/confidence_bounds.hpp"
#include "inference/profile_likelihood.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// The quantile life N_p at one stress amplitude with its bounds by every method.
struct QuantileBounds {
    double Sa = 0.0;
    double prob = 0.0;
    double life = 0.0;  // N_p of the estimate; infinite, and no bounds, where fewer than p fail
    MethodBounds wald;
    MethodBounds profile;
    MethodBounds bootstrap;  // not available without bootstrap replicates
};

// Bounds of N_p(Sa), formed on ln N_p:
// - Wald: ln N_p -/+ z se, se by the delta method from the observed information;
// - profile: the ln N_p whose profile log-likelihood lies within z^2 / 2 of the
//   maximum, in coordinates where ln N_p is a parameter (QuantileCoordinates), the fixed
//   parameters held; none when the model's intercept is fixed, as those coordinates replace it;
// - bootstrap-t: ln N_p - t se with t the quantiles of (ln N_p* - ln N_p) / se*
//   over the bootstrap's fits.
// z is the normal quantile of (1 + C) / 2 for the two-sided interval and of C
// for the one-sided bound.
class QuantileBounder {
  public:
    // All arguments must outlive the bounder; `bootstrap` may be null. The bounds are those of
    // the fit's model.
    QuantileBounder(const CensoredSample& sample, const Refinement& fit,
                    const Uncertainty& uncertainty, const BootstrapResult* bootstrap,
                    double confidence);

    QuantileBounds Bounds(double log10Sa, double prob) const;

    const Refinement& Fit() const { return fit_; }

    // The one-sided lower bound of ln N_p at log10 Sa by one method; NaN when
    // the method cannot give it, -inf when nothing below is excluded. A profile search that
    // spends its budget sets *outOfBudget when given.
    double LogOneSidedLower(BoundMethod method, double log10Sa, double prob,
                            bool* outOfBudget = nullptr) const;

  private:
    double LogLife(double log10Sa, double prob) const;
    MethodBounds Wald(double log10Sa, double prob) const;
    MethodBounds Profile(double log10Sa, double prob) const;
    MethodBounds Bootstrap(double log10Sa, double prob) const;
    double WaldStandardError(double log10Sa, double prob) const;
    // The bound of the profile on one side at z, on ln N_p; the search starts
    // `firstStep` from the estimate, or z Wald standard errors when that is NaN.
    ProfileBound ProfileEnd(double log10Sa, double prob, bool upper, double z,
                            double firstStep = std::numeric_limits<double>::quiet_NaN()) const;
    // The studentised values of the bootstrap's fits for ln N_p, sorted.
    std::vector<double> SortedStudentised(double log10Sa, double prob) const;

    const CensoredSample& sample_;
    const Refinement& fit_;
    const Uncertainty& uncertainty_;
    const BootstrapResult* bootstrap_;
    double confidence_;
    double zTwoSided_;
    double zOneSided_;
};

// The q-quantile of sorted values, interpolated between the order statistics
// around position (n + 1) q (1-based), clamped to the first and last.
double OrderQuantile(const std::vector<double>& sorted, double q);

}  // namespace sncurve
