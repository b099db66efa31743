#pragma once

#include <optional>

#include "inference/caution_codes.hpp"
#include "inference/design_analysis.hpp"

namespace sncurve {

// The caution naming the profile-likelihood bounds of the analysis that are missing because their
// search spent its budget (kProfileEvaluations) or found no minimum of the likelihood on its way:
// how many of each, and what the reader still has. None when every search ended with a bound.
std::optional<Caution> MissingProfileCaution(const DesignAnalysis& a);

}  // namespace sncurve
