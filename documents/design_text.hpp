#pragma once

#include <string>

#include "inference/design_analysis.hpp"

namespace sncurve {

// The sections of a summary on the design analysis: the design curve with
// a sentence a designer can quote, the bounds of the quantile curves at the
// tested stress amplitudes, the fatigue strength at the reference life, the
// parameters' intervals with the bootstrap's bias of BETA, and the log-normal
// alternative. Each section starts with an empty line.
// The cautions (documents/caution_text.hpp) are printed apart, at the top of the whole text.
std::string FormatDesignAnalysis(const DesignAnalysis& a);

// The simultaneous lower band of the design quantile beside the pointwise bound the design curve
// quotes, at the tested levels (or on the grid); or why there is none. Starts with an empty line.
std::string FormatSimultaneousBand(const DesignAnalysis& a);

}  // namespace sncurve
