#pragma once

#include <string>
#include <utility>
#include <vector>

#include "documents/log_axis.hpp"
#include "inference/standard_recipes.hpp"

namespace sncurve {

// One line of a recipe as the S-N diagram draws it: points (log10 N, log10 Sa) over the tested
// range, in the recipe's own colour and dashes.
struct RecipeCurve {
    std::string recipe;
    const char* part;  // "design", "lower" or "upper"
    std::vector<std::pair<double, double>> points;
    const char* colour;
    const char* dashes;
};

// The lines of every computed recipe from log10 Sa `low` to `high`: the band's two edges, or the
// design line; each recipe in its own style, by its place in `results`.
std::vector<RecipeCurve> RecipeCurves(const std::vector<StandardResult>& results, double low,
                                      double high);

// The curves as SVG paths clipped to the plot area, each in a group of class "standard".
std::string DrawRecipeCurves(const std::vector<RecipeCurve>& curves, const LogAxis& xAxis,
                             const LogAxis& yAxis);

// The legend's entries of the recipes drawn: the sample of the line's style and its words, one per
// recipe.
std::vector<std::pair<std::string, std::string>> RecipeLegendEntries(
    const std::vector<StandardResult>& results, const std::vector<RecipeCurve>& curves);

}  // namespace sncurve
