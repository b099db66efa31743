#pragma once

#include <string>

#include "inference/design_analysis.hpp"

namespace sncurve {

// The lack-of-fit section of the design analysis: at each tested level the observed
// Kaplan-Meier median beside the model's median with its interval, the levels where the observed
// one lies outside flagged, and a pointer to the probability plot.
std::string FormatLackOfFit(const DesignAnalysis& a);

}  // namespace sncurve
