#pragma once

#include "search/search_results.hpp"

namespace sncurve {

// The number of the best repetition: the lowest-numbered one of the smallest cost, where a NaN
// counts as dearer than any number (repetition 1 when every cost is NaN).
int BestRepetition(const EstimationResults& results);

}  // namespace sncurve
