#pragma once

#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "inference/standard_recipes.hpp"

namespace sncurve {

// The short summary's lines of the standards' recipes: one per recipe (wrapped where long), its
// design line and figure, and the program's design line beside it; a recipe that could not be
// computed gives its fault instead. Empty without recipes.
std::string FormatStandardsSummary(const std::vector<StandardResult>& results, const Units& units);

// The details of the recipes: for each, its formula and every intermediate figure (n, xbar, Sxx,
// s, k, F), the lines at every tested Sa and at each life, the linearity test, the comparison with
// the program's design line and what the recipe ignores. Empty without recipes.
std::string FormatStandardsDetails(const std::vector<StandardResult>& results, const Units& units);

}  // namespace sncurve
