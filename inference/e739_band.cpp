#include "inference/e739_band.hpp"

#include <cmath>

#include "inference/linearity_test.hpp"
#include "inference/standard_text.hpp"
#include "numeric/f_distribution.hpp"

namespace sncurve {

StandardResult ComputeE739Band(const CensoredSample& sample, const StandardOptions& options) {
    StandardResult r;
    r.name = kE739Name;
    r.ignores = kE739Ignores;
    r.confidence = kE739Confidence;
    r.twoSided = true;
    r.regression = RegressLogLife(sample);
    r.fault = RegressionFault(kE739Name, r.regression, kE739LeastFailures, true);
    if (!r.fault.empty()) return r;
    const LogLifeRegression& g = r.regression;
    r.slope = g.slope;
    r.intercept = g.intercept;
    r.degrees = g.failures - 2;
    r.s = std::sqrt(g.residualSquares / r.degrees);
    r.F = FQuantile(kE739Confidence, 2.0, r.degrees);
    r.k = std::sqrt(2.0 * r.F);
    FillRecipePoints(r, sample, options.lives);
    r.linearity = TestLinearity(sample, g);
    return r;
}

}  // namespace sncurve
