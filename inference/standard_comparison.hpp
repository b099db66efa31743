#pragma once

#include <vector>

#include "inference/design_analysis.hpp"
#include "inference/standard_recipes.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// Sets each computed recipe's comparison: its design life and the program's design life for
// the same survival and confidence (the one-sided bound of the analysis's design basis at the
// recipe's confidence, (1 + C) / 2 for a two-sided band's edge; the estimate where the recipe
// has no confidence), at the middle of the sample's tested range in log10 Sa.
void CompareWithDesign(std::vector<StandardResult>& results, const CensoredSample& sample,
                       const DesignAnalysis& analysis);

}  // namespace sncurve
