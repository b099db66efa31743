#include "inference/standard_recipes.hpp"

#include <cmath>

#include "base/text_format.hpp"
#include "inference/characteristic_curve.hpp"
#include "inference/e739_band.hpp"
#include "inference/mean_minus_two_sd.hpp"
#include "inference/standard_text.hpp"

namespace sncurve {
namespace {

// One more recipe is one more line here.
constexpr StandardRecipe kRecipes[] = {
    {kE739Name, &ComputeE739Band},
    {kCharacteristicName, &ComputeCharacteristicCurve},
    {kMeanTwoSdName, &ComputeMeanMinusTwoSd},
};

}  // namespace

const StandardRecipe* FindStandardRecipe(std::string_view name) {
    for (const StandardRecipe& recipe : kRecipes) {
        if (name == recipe.name) return &recipe;
    }
    return nullptr;
}

std::string StandardRecipeNames() {
    std::string names;
    for (const StandardRecipe& recipe : kRecipes) {
        names += (names.empty() ? "" : ", ") + std::string(recipe.name);
    }
    return names;
}

std::vector<StandardResult> ComputeStandards(const CensoredSample& sample,
                                             const StandardOptions& options) {
    std::vector<StandardResult> results;
    for (const std::string& name : options.names) {
        const StandardRecipe* recipe = FindStandardRecipe(name);
        if (recipe != nullptr) results.push_back(recipe->compute(sample, options));
    }
    return results;
}

RecipePoint RecipeLives(const StandardResult& r, double log10Sa) {
    RecipePoint p;
    p.Sa = std::pow(10.0, log10Sa);
    const double median = r.intercept + r.slope * log10Sa;
    p.median = std::pow(10.0, median);
    if (std::isnan(r.designIntercept)) {
        const LogLifeRegression& g = r.regression;
        const double dx = log10Sa - g.xMean;
        const double halfWidth = r.k * r.s * std::sqrt(1.0 / g.failures + dx * dx / g.sxx);
        p.lower = std::pow(10.0, median - halfWidth);
        p.upper = std::pow(10.0, median + halfWidth);
    } else {
        p.lower = std::pow(10.0, r.designIntercept + r.slope * log10Sa);
    }
    return p;
}

std::string RegressionFault(const char* name, const LogLifeRegression& r, int leastFailures,
                            bool needsLevels) {
    if (r.failures < leastFailures) {
        return FormatText(kRecipeTooFewFailures, name, leastFailures, r.failures);
    }
    if (needsLevels && r.levels < 2) return FormatText(kRecipeOneLevel, name);
    return {};
}

std::string SlopeFault(const char* name, const SlopeChoice& slope) {
    if (slope.fromData || slope.fixed > 0.0) return {};
    return FormatText(kRecipeSlopeNotPositive, name, slope.fixed);
}

void FillRecipePoints(StandardResult& r, const CensoredSample& sample,
                      const std::vector<double>& lives) {
    for (const double x : DistinctStressLevels(sample)) r.atLevels.push_back(RecipeLives(r, x));
    for (const double life : lives) {
        r.atLives.push_back(RecipeLives(r, (std::log10(life) - r.intercept) / r.slope));
    }
}

}  // namespace sncurve
