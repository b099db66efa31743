#pragma once

#include <optional>

#include "inference/design_analysis.hpp"

namespace sncurve {

// The code of that caution; it leaves the bounds that were found quotable.
inline constexpr char kMissingProfileCode[] = "profile_bounds_missing";

// The caution naming the profile-likelihood bounds of the analysis that are missing because their
// search spent its budget (kProfileEvaluations) or found no minimum of the likelihood on its way:
// how many of each, and what the reader still has. None when every search ended with a bound.
std::optional<Caution> MissingProfileCaution(const DesignAnalysis& a);

}  // namespace sncurve
