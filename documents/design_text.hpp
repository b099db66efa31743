#pragma once

#include <string>

#include "documents/quantity_text.hpp"
#include "inference/design_analysis.hpp"

namespace sncurve {

// The full tables of the design analysis, which --details adds to the short summary: the design
// curve with the bound it quotes, the simultaneous band, the pointwise bounds of the quantile
// curves at the tested stress amplitudes, the fatigue strength at each reference life, the
// parameters' intervals with the bootstrap's bias of the scatter and the table of models. Headings
// name `units`; each section starts with an empty line. The cautions (documents/caution_text.hpp)
// are printed apart, at the top of the whole text.
std::string FormatDesignAnalysis(const DesignAnalysis& a, const Units& units);

// The simultaneous lower band of the design quantile beside the pointwise bound the design curve
// quotes, at the tested levels (or on the grid); or why there is none. Starts with an empty line.
std::string FormatSimultaneousBand(const DesignAnalysis& a, const Units& units);

}  // namespace sncurve
