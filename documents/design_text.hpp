#pragma once

#include <string>

#include "inference/design_analysis.hpp"

namespace sncurve {

// The sections of a summary on the design analysis: the design curve with
// a sentence a designer can quote, the bounds of the quantile curves at the
// tested stress amplitudes, the fatigue strength at the reference life, the
// parameters' intervals with the bootstrap's bias of BETA, and the log-normal
// alternative. Each section starts with an empty line.
std::string FormatDesignAnalysis(const DesignAnalysis& a);

}  // namespace sncurve
