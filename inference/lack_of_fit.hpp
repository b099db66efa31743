#pragma once

#include <vector>

#include "inference/confidence_bounds.hpp"
#include "inference/quantile_bounds.hpp"
#include "inference/refine.hpp"
#include "model/censored_sample.hpp"
#include "model/standard_family.hpp"

namespace sncurve {

// At one tested stress level: the median life the tests show beside the one the model fits.
struct LevelFit {
    double Sa = 0.0;
    int tests = 0;
    int failures = 0;
    // The Kaplan-Meier median of the level's lives; none (observedReached false) where the
    // survival does not fall to one half, as when half of the tests or more ran out.
    bool observedReached = false;
    double observedMedian = 0.0;
    double fittedMedian = 0.0;  // N_50 of the fit; +inf where the model fails fewer than half
    MethodBounds interval;      // two-sided bounds of N_50 by the analysis's method
    // The observed median lies outside the interval: the model misses the level. Only judged
    // where both are there.
    bool outside = false;
};

// A failure of the probability plot: its standardised residual and its Kaplan-Meier plotting
// position among the residuals of every test.
struct ResidualPoint {
    double residual = 0.0;
    double position = 0.0;  // a probability in (0, 1)
};

// How well the model fits the data, shown rather than tested.
struct LackOfFit {
    BoundMethod method = BoundMethod::kProfile;  // of the fitted medians' intervals
    Family family = Family::kNormal;             // of the residuals
    std::vector<LevelFit> levels;                // by decreasing Sa; none beyond the bounded levels
    // The failures by increasing residual. The run-outs' residuals are censored: they enter
    // through the positions, not as points.
    std::vector<ResidualPoint> points;
    int runOuts = 0;
};

// The lack of fit of `fit` to the sample: the levels' medians against `medians`, the bounds of
// N_50 at the sample's distinct levels (by decreasing Sa; none or empty: no levels listed), with
// the intervals of `method`; and the residuals of every test.
LackOfFit AssessFit(const CensoredSample& sample, const Refinement& fit,
                    const std::vector<QuantileBounds>& medians, BoundMethod method);

}  // namespace sncurve
