#include "inference/standard_comparison.hpp"

#include <algorithm>
#include <cmath>

#include "inference/quantile_bounds.hpp"

namespace sncurve {
namespace {

double MiddleLog10Sa(const CensoredSample& sample) {
    const auto [low, high] = std::minmax_element(
        sample.begin(), sample.end(),
        [](const CensoredLife& a, const CensoredLife& b) { return a.log10Sa < b.log10Sa; });
    return 0.5 * (low->log10Sa + high->log10Sa);
}

double ProgramDesignLife(const StandardResult& r, const CensoredSample& sample,
                         const DesignAnalysis& a, double log10Sa) {
    if (!a.fitConverged || a.designBasis == DesignBasis::kNone) return kNoFigure;
    const double oneSided = r.twoSided ? 0.5 * (1.0 + r.confidence) : r.confidence;
    const BootstrapResult* bootstrap = a.bootstrap.fits.empty() ? nullptr : &a.bootstrap;
    const QuantileBounder bounder(sample, a.fit, a.uncertainty, bootstrap, oneSided);
    const QuantileBounds b = bounder.Bounds(log10Sa, 1.0 - r.survival);
    return r.confidence == 0.5 ? b.life : DesignLower(b, a.designBasis);
}

}  // namespace

void CompareWithDesign(std::vector<StandardResult>& results, const CensoredSample& sample,
                       const DesignAnalysis& analysis) {
    if (sample.empty()) return;
    const double x = MiddleLog10Sa(sample);
    for (StandardResult& r : results) {
        if (!r.fault.empty()) continue;
        DesignComparison& c = r.comparison;
        c.Sa = std::pow(10.0, x);
        c.recipeLife = RecipeLives(r, x).lower;
        c.programLife = ProgramDesignLife(r, sample, analysis, x);
        c.factor = c.programLife / c.recipeLife;
    }
}

}  // namespace sncurve
