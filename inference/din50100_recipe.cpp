#include "inference/din50100_recipe.hpp"

#include <algorithm>
#include <cmath>

#include "base/text_format.hpp"
#include "inference/standard_text.hpp"
#include "model/normal_distribution.hpp"

namespace sncurve {
namespace {

// Why the evaluation cannot carry the design curve; empty when it can.
std::string EvaluationFault(const Din50100Evaluation* e) {
    if (e == nullptr) return FormatText(kDin50100NoHorizons, kDin50100RecipeName);
    const PearlStringEvaluation& f = e->finiteLife;
    if (f.failures < kDin50100LeastFailures || f.levels < 2) {
        return FormatText(kDin50100FewFiniteFailures, kDin50100RecipeName, kDin50100LeastFailures,
                          f.failures, f.levels);
    }
    if (!f.line) return FormatText(kDin50100FiniteSlope, kDin50100RecipeName);
    if (!f.scatter) return FormatText(kDin50100NoLifeScatter, kDin50100RecipeName);
    if (!e->horizons.fit) return FormatText(kDin50100NoProbitLine, kDin50100RecipeName);
    return {};
}

}  // namespace

StandardResult ComputeDin50100Recipe(const CensoredSample& sample,
                                     const Din50100Evaluation* evaluation,
                                     const StandardOptions& options) {
    StandardResult r;
    r.name = kDin50100RecipeName;
    r.ignores = kDin50100Ignores;
    r.survival = options.survival;
    r.regression.runOuts = static_cast<int>(std::count_if(
        sample.begin(), sample.end(), [](const CensoredLife& t) { return !t.failure; }));
    if (evaluation != nullptr) {
        r.regression.failures = evaluation->finiteLife.failures;
        r.regression.levels = evaluation->finiteLife.levels;
    }
    if (!(options.survival > 0.5 && options.survival < 1.0)) {
        r.fault = FormatText(kRecipeSurvivalOutside, kDin50100RecipeName, options.survival);
    } else {
        r.fault = EvaluationFault(evaluation);
    }
    if (!r.fault.empty()) return r;
    const PearlStringEvaluation& f = evaluation->finiteLife;
    const ProbitFit& h = *evaluation->horizons.fit;
    // The evaluation's line has its own sums; the regression keeps the counts and the mean load.
    r.regression.xMean = std::log10(f.meanSa);
    r.regression.yMean = r.regression.sxx = r.regression.sxy = kNoFigure;
    r.slope = -f.line->k;
    r.intercept = f.line->log10C;
    r.s = 1.0 / f.scatter->slope;
    r.k = NormalQuantile(options.survival);
    r.designIntercept = r.intercept - r.k * r.s;
    RecipeKnee knee;
    knee.horizons = static_cast<int>(evaluation->horizons.points.size());
    for (const ProbitPoint& p : evaluation->horizons.points) knee.horizonTests += p.tests;
    knee.Sa = h.SD;
    knee.N = *evaluation->ND;
    knee.strengthSd = 1.0 / h.slope;
    knee.designSa = h.SD * std::pow(10.0, -r.k * knee.strengthSd);
    knee.designN = std::pow(10.0, r.designIntercept + r.slope * std::log10(knee.designSa));
    r.knee = knee;
    FillRecipePoints(r, sample, options.lives);
    return r;
}

}  // namespace sncurve
