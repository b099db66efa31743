#pragma once

#include <string>

#include "inference/condition_comparison.hpp"

namespace sncurve {

// The short summary of a comparison, one screen for two groups: the groups, and for each line
// the four tests with a sentence each, the life and strength factors, the curve to use; then a
// caution for each group too small to test. With `details`, each line's four fits follow its
// tests: log-likelihood, parameter count and each group's estimate.
std::string ComparisonSummaryText(const ConditionComparison& comparison, bool details);

}  // namespace sncurve
