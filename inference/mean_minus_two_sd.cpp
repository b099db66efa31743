/*
 * Builds a mean line of log10 life and a design line a fixed number of standard deviations below
 * it. The faults of the slope and of the regression are checked before any line is computed, and a
 * fault returns the result early with its text set.
 */
#include "inference/mean_minus_two_sd.hpp"

#include <cmath>

#include "inference/standard_text.hpp"

namespace sncurve {

StandardResult ComputeMeanMinusTwoSd(const CensoredSample& sample, const StandardOptions& options) {
    StandardResult r;
    r.name = kMeanTwoSdName;
    r.ignores = kMeanTwoSdIgnores;
    const SlopeChoice slope = options.slope.value_or(SlopeChoice{true, 0.0});
    r.slopeFromData = slope.fromData;
    // The normal probability above -2 standard deviations.
    r.survival = 0.5 * std::erfc(-kMeanTwoSdMultiple / std::sqrt(2.0));
    r.regression = RegressLogLife(sample);
    r.fault = SlopeFault(kMeanTwoSdName, slope);
    if (r.fault.empty()) {
        // The counts 3 and 2 are the smallest that leave a degree of freedom for s: 3 - 2 with a
        // fitted slope, 2 - 1 with a fixed one.
        r.fault =
            RegressionFault(kMeanTwoSdName, r.regression, slope.fromData ? 3 : 2, slope.fromData);
    }
    if (!r.fault.empty()) return r;
    const LogLifeRegression& g = r.regression;
    if (slope.fromData) {
        r.slope = g.slope;
        r.intercept = g.intercept;
        r.degrees = g.failures - 2;
        r.s = std::sqrt(g.residualSquares / r.degrees);
    } else {
        const LogConstant c = FixedSlopeConstant(sample, slope.fixed);
        // The option holds m as in N Sa^m = C, so the line's slope is its negative: m = 3 gives
        // -3.
        r.slope = -slope.fixed;
        r.intercept = c.mean;
        r.degrees = g.failures - 1;
        r.s = c.sd;
    }
    r.k = kMeanTwoSdMultiple;
    // An intercept of 12 with s = 0.2 gives a design intercept of 11.6.
    r.designIntercept = r.intercept - r.k * r.s;
    FillRecipePoints(r, sample, options.lives);
    return r;
}

}  // namespace sncurve
