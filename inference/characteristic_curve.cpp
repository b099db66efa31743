/*
 * Derives a characteristic S-N line from the failures of a sample, with a fixed slope or the one
 * regressed from the data. The inputs are checked first, and a fault ends the computation with its
 * text in the result. Otherwise the mean line is lowered by a tolerance factor times the standard
 * deviation, and the strength read from it at kFatLife is rounded down to a detail category.
 */
#include "inference/characteristic_curve.hpp"

#include <cmath>

#include "base/text_format.hpp"
#include "inference/standard_text.hpp"
#include "inference/tolerance_factor.hpp"

namespace sncurve {
namespace {

// Whether a probability lies strictly between one half and one.
bool AboveHalf(double p) {
    return p > 0.5 && p < 1.0;
}

}  // namespace

// Relies on the table being increasing, since the last class that fits wins: 95 gives 90, and 200
// gives 160. A NaN fails every comparison and leaves 0.
int DetailCategory(double strength) {
    int category = 0;
    for (const int c : kDetailCategories) {
        if (c <= strength) category = c;
    }
    return category;
}

StandardResult ComputeCharacteristicCurve(const CensoredSample& sample,
                                          const StandardOptions& options) {
    StandardResult r;
    r.name = kCharacteristicName;
    const SlopeChoice slope =
        options.slope.value_or(SlopeChoice{false, kDefaultCharacteristicSlope});
    r.slopeFromData = slope.fromData;
    r.ignores = slope.fromData ? kCharacteristicDataIgnores : kCharacteristicFixedIgnores;
    r.survival = options.survival;
    r.confidence = options.confidence;
    r.regression = RegressLogLife(sample);
    // The first fault found is kept. The later branches assign r.fault as they test it, so it ends
    // empty only if all the checks pass.
    if (!AboveHalf(options.survival)) {
        r.fault = FormatText(kRecipeSurvivalOutside, kCharacteristicName, options.survival);
    } else if (!AboveHalf(options.confidence)) {
        r.fault = FormatText(kRecipeConfidenceOutside, kCharacteristicName, options.confidence);
    } else if (r.fault = SlopeFault(kCharacteristicName, slope); r.fault.empty()) {
        r.fault = RegressionFault(kCharacteristicName, r.regression, slope.fromData ? 3 : 2,
                                  slope.fromData);
    }
    if (!r.fault.empty()) return r;
    // The regression's slope is negative where life falls with stress, so its sign is turned to
    // give m the same sense as the fixed slope.
    const double m = slope.fromData ? -r.regression.slope : slope.fixed;
    const LogConstant c = FixedSlopeConstant(sample, m);
    r.slope = -m;
    r.intercept = c.mean;
    r.degrees = r.regression.failures - 1;
    r.s = c.sd;
    r.k = OneSidedToleranceFactor(r.regression.failures, options.survival, options.confidence);
    r.designIntercept = c.mean - r.k * c.sd;
    // Solves log10 C = log10 N + m log10 S for S at kFatLife. A design intercept of 12 with m = 3
    // gives (12 - 6.301) / 3 = 1.900, a strength of about 79.4 and so category 71.
    r.fat = std::pow(10.0, (r.designIntercept - std::log10(kFatLife)) / m);
    r.detailCategory = DetailCategory(r.fat);
    FillRecipePoints(r, sample, options.lives);
    return r;
}

}  // namespace sncurve
