#include "inference/standard_recipes.hpp"

#include <cmath>
#include <limits>

#include "base/text_format.hpp"
#include "inference/characteristic_curve.hpp"
#include "inference/din50100_recipe.hpp"
#include "inference/e739_band.hpp"
#include "inference/mean_minus_two_sd.hpp"
#include "inference/standard_text.hpp"

namespace sncurve {
namespace {

// One more recipe is one more line here.
constexpr StandardRecipe kRecipes[] = {
    {kE739Name,
     [](const RecipeData& d, const StandardOptions& o) { return ComputeE739Band(d.sample, o); }},
    {kCharacteristicName,
     [](const RecipeData& d, const StandardOptions& o) {
         return ComputeCharacteristicCurve(d.sample, o);
     }},
    {kMeanTwoSdName, [](const RecipeData& d,
                        const StandardOptions& o) { return ComputeMeanMinusTwoSd(d.sample, o); }},
    {kDin50100RecipeName,
     [](const RecipeData& d, const StandardOptions& o) {
         return ComputeDin50100Recipe(d.sample, d.din50100, o);
     }},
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

std::vector<StandardResult> ComputeStandards(const RecipeData& data,
                                             const StandardOptions& options) {
    std::vector<StandardResult> results;
    for (const std::string& name : options.names) {
        const StandardRecipe* recipe = FindStandardRecipe(name);
        if (recipe != nullptr) results.push_back(recipe->compute(data, options));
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
    if (r.knee) {
        const double infinite = std::numeric_limits<double>::infinity();
        if (log10Sa < std::log10(r.knee->Sa)) p.median = infinite;
        if (log10Sa < std::log10(r.knee->designSa)) p.lower = infinite;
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
        const double x = (std::log10(life) - r.intercept) / r.slope;
        if (r.knee && x < std::log10(r.knee->Sa)) {
            RecipePoint p = RecipeLives(r, std::log10(r.knee->Sa));
            p.median = life;
            r.atLives.push_back(p);
        } else {
            r.atLives.push_back(RecipeLives(r, x));
        }
    }
}

}  // namespace sncurve
