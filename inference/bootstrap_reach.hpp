#pragma once

#include <optional>

#include "inference/caution_codes.hpp"
#include "inference/design_analysis.hpp"

namespace sncurve {

// The fewest fitted replicates beyond the order statistic of a one-sided bound, (B + 1)(1 - C),
// for the bootstrap-t to reach its confidence C: below it the bound is that of the last few
// replicates.
inline constexpr double kLeastReplicatesBeyond = 10.0;

// The fitted replicates beyond the order statistic of the design's one-sided bound.
double ReplicatesBeyond(const DesignAnalysis& a);

// The caution of a design confidence that the fitted replicates cannot reach, saying how many
// that confidence needs; none where they reach it, or where too few were fitted for the
// bootstrap-t at any confidence.
std::optional<Caution> ReachCaution(const DesignAnalysis& a);

}  // namespace sncurve
