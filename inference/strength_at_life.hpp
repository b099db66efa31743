#pragma once

#include <Eigen/Core>

#include "inference/quantile_bounds.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// The fatigue strength at a reference life: the stress amplitude at which
// N_p equals the life, with its one-sided lower bounds at confidence C.
// Because N_p falls as Sa rises, the Sa at which the one-sided lower bound of
// N_p reaches the life is a one-sided lower bound of that strength.
// Why a method gives no lower bound of a strength.
enum class StrengthGap {
    kNone,         // it gives one
    kOutOfBudget,  // a profile search spent its budget (kProfileEvaluations)
    kNotReached,   // the bound reaches the life nowhere within a factor 1000 below the strength
    kUndefined,    // the method bounds no quantile at some Sa on the way (none fail there)
};

struct StrengthAtLife {
    double life = 0.0;
    double prob = 0.0;
    double Sa = 0.0;         // of the estimate; NaN beyond the doubles, and then every bound
    double waldLower = 0.0;  // NaN where the method gives no bound
    double profileLower = 0.0;
    double bootstrapLower = 0.0;
    // Why each is NaN, where it is.
    StrengthGap waldGap = StrengthGap::kNone;
    StrengthGap profileGap = StrengthGap::kNone;
    StrengthGap bootstrapGap = StrengthGap::kNone;
    // Sa or the life lies outside the tested range: an extrapolation of the curve.
    bool extrapolation = false;
};

// The strength at `life` for probability `prob`. The bounds are found by
// bisection in log10 Sa below the estimate's strength, down to a factor 1000.
StrengthAtLife FindStrengthAtLife(const QuantileBounder& bounder, const Eigen::VectorXd& estimate,
                                  double life, double prob);

// Sets s.extrapolation where its Sa or its life lies outside those of the sample's tests (the
// lives and run-out times).
void MarkExtrapolation(StrengthAtLife& s, const CensoredSample& sample);

}  // namespace sncurve
